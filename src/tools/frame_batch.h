// The requests of a record loop, built and checked whole before the first
// one is sent: what the window held when the loop started is what goes out,
// whatever is edited or loaded while a record waits for its answer.
#pragma once
#include "link/frames.h"
#include "link/module1.h"
#include <QByteArray>
#include <QList>

class FrameBatch
{
public:
    // Keeps the request now built in SendBuf, with the parameters and the
    // row it was built for.
    void keep()
    {
        Frame f;
        f.bytes = Link::builtFrame();
        f.par1 = Module1::CmdPar1;
        f.par2 = Module1::CmdPar2;
        f.row = Module1::RegRow;
        m_frames.append(f);
    }
    int size() const { return m_frames.size(); }
    // Puts request i back into SendBuf, CmdPar1, CmdPar2 and RegRow as they
    // were when it was built.
    void load(int i) const
    {
        const Frame &f = m_frames.at(i);
        Link::loadFrame(f.bytes);
        Module1::CmdPar1 = f.par1;
        Module1::CmdPar2 = f.par2;
        Module1::RegRow = f.row;
    }

private:
    struct Frame {
        QByteArray bytes;
        int par1 = 0, par2 = 0;
        int16_t row = 0;
    };
    QList<Frame> m_frames;
};
