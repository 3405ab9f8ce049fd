// The progress window of the write and the read; closing it, however it is
// closed, abandons the running operation.
#pragma once
#include <QDialog>
#include <QProgressBar>

class Form5 : public QDialog
{
    Q_OBJECT
public:
    explicit Form5(QWidget *parent = nullptr);
    ~Form5() override;
    QProgressBar *ProgressBar1; // the write's or read's progress, 0..250
    // The close handling; the window then unloads.
    void Form_QueryUnload();
    // Closes (and unloads) the window as the user's close box does.
    void unload();

protected:
    void closeEvent(QCloseEvent *e) override;
    void reject() override;
    void done(int r) override;

private:
    bool m_closing = false;
};
