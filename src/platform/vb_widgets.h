// Widgets with the behaviour the windows expect of their controls.
#pragma once
#include <QComboBox>
#include <QFont>
#include <QLineEdit>
#include <functional>

namespace Platform {

// A text box: its change handling runs for every real change of the text, from
// code too (textChanged); a key filter that may drop or replace a typed key;
// Click and DblClick; Locked (no typing, still clicks); a typed-length limit
// that does not cut texts set from code. Text that arrives any other way than
// a plain key (Alt held, paste, the middle button, an input method, a drop) is
// typed character by character through the same filter and limit, and enters
// as one change.
class VbText : public QLineEdit
{
    Q_OBJECT
public:
    explicit VbText(QWidget *parent = nullptr);
    // Return false to drop the key; may change `key` (a character code).
    std::function<bool(int &key)> keyFilter;
    void setLocked(bool on) { m_locked = on; setReadOnly(on); }
    bool locked() const { return m_locked; }
    void setTypedMax(int n);
    int typedMax() const { return m_typedMax; }
    void setForeColor(unsigned bgr); // colour value as the program gives it (&HFF red)
    unsigned foreColor() const { return m_color; }
    // Runs the key handling as if the user had typed `key`.
    void typeKey(int key);
    // Types `text` at the cursor (over the selection) as keys, then reports
    // one change; control characters are not typed. What the filter or the
    // limit refuses is left out; when nothing is taken the box is unchanged.
    void typeText(const QString &text);
    // The clipboard paste, through typeText.
    void paste();

    // Where the middle button takes its text from (the X11 primary selection);
    // replaceable so that headless runs can stand in for it.
    static std::function<QString()> primarySelection;

signals:
    void click();
    void dblClick();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void dropEvent(QDropEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    bool typeOne(int key);
    bool m_locked = false;
    bool m_afterDouble = false;
    int m_typedMax = 0;
    class QValidator *m_limit = nullptr;
    unsigned m_color = 0;
};

// A drop-down with an edit part. Typed text never enters the list and is not
// completed; the wheel over a closed list does nothing. `click` is the choice
// handler: it runs for a user's choice and when code selects another entry by
// its position (setListIndex), never for a text set from code (setText).
class VbCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit VbCombo(QWidget *parent = nullptr, bool editable = true);
    QString text() const { return currentText(); }
    void setText(const QString &t);
    // Position of the text in the list, or -1 when no entry matches it exactly.
    int listIndex() const;
    // Selects entry i (-1 empties the text); runs the choice handler when the
    // selection changes.
    void setListIndex(int i);
    // Replaces the list without running any handler.
    void setItems(const QStringList &items);
    void clearList();
    void addItemQuiet(const QString &t);
    // Index as the options count it: the position of the text, or the item count.
    int optionIndex() const;

signals:
    void click();
    void change(); // text typed into the edit part

protected:
    void wheelEvent(QWheelEvent *e) override;

private:
    int m_lastIndex = -1;
    bool m_quiet = false;
};

// The font of the windows' grids and cells: one face that holds both the
// Chinese and the Latin texts, so that its metrics are those of what is drawn
// (a fallback face for the Chinese glyphs would be taller than the cell).
QFont cjkFont(int pixelSize = 12);

// Moves the focus on as a Tab key would (what Enter does in the key filters).
void sendTab();

} // namespace Platform
