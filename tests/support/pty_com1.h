// The main window's COM1 on a pseudo-terminal that the simulated radio of the
// environment answers, through the real serial code and in real time, for the
// end-to-end tests. The port is closed and the name dropped as it goes.
#pragma once
#include "main/form1.h"
#include "main/port_select.h"
#include "main_window_env.h"
#include "platform/clock.h"
#include "platform/serial_port.h"
#include "sim_radio.h"
#include <memory>

class PtyCom1
{
public:
    explicit PtyCom1(MainWindowEnv &env) : m_w(env.w)
    {
        m_w->MSComm1().close();
        Platform::VirtualTime::disable();
        Platform::CommPort::setBackendFactory(nullptr);
        m_pty = std::make_unique<PtyRadio>(&env.radio);
        if (!m_pty->ok())
            return;
        qputenv("RADIO_COM1", m_pty->slavePath().toLocal8Bit());
        m_ok = Ports::Set_Com(1) == 0;
    }
    ~PtyCom1()
    {
        m_w->MSComm1().close();
        qunsetenv("RADIO_COM1");
    }
    PtyCom1(const PtyCom1 &) = delete;
    PtyCom1 &operator=(const PtyCom1 &) = delete;

    // The pseudo-terminal is there and COM1 opened on it.
    bool ok() const { return m_ok; }

private:
    Form1 *m_w;
    std::unique_ptr<PtyRadio> m_pty;
    bool m_ok = false;
};
