// The splash window shown at start, over the main window.
#pragma once
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>

class frmSplash : public QDialog
{
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);
    ~frmSplash() override;
    QGroupBox *Frame1;     // the program's name, version and date; a click closes the window
    QPushButton *Command1; // "确定(&Q)": closes the window; hidden from load on
    // Loads the splash window: shows the main window (loading it), then itself.
    void Form_Load();
    void unload();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
};

frmSplash *splash();
// The start procedure.
void Main();
