#include "platform/vb_widgets.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

namespace Platform {

VbText::VbText(QWidget *parent) : QLineEdit(parent)
{
    setMaxLength(32767);
}

void VbText::setForeColor(unsigned bgr)
{
    m_color = bgr;
    const int r = bgr & 0xFF, g = (bgr >> 8) & 0xFF, b = (bgr >> 16) & 0xFF;
    // A disabled cell keeps the greyed text of disabled controls.
    QPalette p = palette();
    p.setColor(QPalette::Active, QPalette::Text, QColor(r, g, b));
    p.setColor(QPalette::Inactive, QPalette::Text, QColor(r, g, b));
    setPalette(p);
}

void VbText::typeKey(int key)
{
    int k = key;
    if (keyFilter && !keyFilter(k))
        return;
    if (m_locked || k == 0)
        return;
    if (k == 8) {
        backspace();
        return;
    }
    if (k < 32 || k == 127)
        return;
    if (m_typedMax > 0 && text().size() >= m_typedMax && !hasSelectedText())
        return;
    insert(QString(QChar(k)));
}

void VbText::keyPressEvent(QKeyEvent *e)
{
    const QString t = e->text();
    int k = 0;
    if (e->key() == Qt::Key_Backspace)
        k = 8;
    else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        k = 13;
    // Delete is an editing key, not a character (X11 reports its text as 127).
    else if (e->key() != Qt::Key_Delete && !t.isEmpty() && t[0].unicode() >= 32
             && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        k = t[0].unicode();
    if (k == 0) {
        // Navigation and editing keys that are not characters keep Qt's handling,
        // except those that would change a locked text.
        if (m_locked && (e->key() == Qt::Key_Delete))
            return;
        QLineEdit::keyPressEvent(e);
        return;
    }
    if (k == 13) {
        int kk = 13;
        if (keyFilter)
            keyFilter(kk);
        e->accept();
        return;
    }
    typeKey(k);
    e->accept();
}

void VbText::mouseReleaseEvent(QMouseEvent *e)
{
    QLineEdit::mouseReleaseEvent(e);
    // A double click is one click and one double click, not two clicks.
    if (m_afterDouble) {
        m_afterDouble = false;
        return;
    }
    if (e->button() == Qt::LeftButton && isEnabled())
        emit click();
}

void VbText::mouseDoubleClickEvent(QMouseEvent *e)
{
    QLineEdit::mouseDoubleClickEvent(e);
    m_afterDouble = true;
    if (isEnabled())
        emit dblClick();
}

void VbText::setTypedMax(int n)
{
    m_typedMax = n;
    // Pasted text obeys the limit too; texts set from code do not.
    delete m_limit;
    m_limit = nullptr;
    if (n > 0) {
        m_limit = new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("^.{0,%1}$").arg(n),
                               QRegularExpression::DotMatchesEverythingOption),
            this);
        setValidator(m_limit);
    } else {
        setValidator(nullptr);
    }
}

VbCombo::VbCombo(QWidget *parent, bool editable) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    // Qt takes Enter or leaving the field with an item's exact text as a
    // choice; here only picking from the list is one.
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    disconnect(lineEdit(), &QLineEdit::returnPressed, this, nullptr);
    setMaxVisibleItems(20);
    if (!editable)
        lineEdit()->setReadOnly(true);
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        m_lastIndex = i;
        emit click();
    });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { emit change(); });
}

void VbCombo::setText(const QString &t)
{
    QSignalBlocker b(this);
    const int i = findText(t, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0)
        setCurrentIndex(i);
    else
        setCurrentIndex(-1);
    setEditText(t);
    m_lastIndex = listIndex();
}

int VbCombo::listIndex() const
{
    const QString t = currentText();
    for (int i = 0; i < count(); ++i)
        if (itemText(i) == t)
            return i;
    return -1;
}

int VbCombo::optionIndex() const
{
    const int i = listIndex();
    return i < 0 ? count() : i;
}

void VbCombo::setListIndex(int i)
{
    const int before = listIndex();
    {
        QSignalBlocker b(this);
        if (i < 0 || i >= count()) {
            setCurrentIndex(-1);
            setEditText(QString());
        } else {
            setCurrentIndex(i);
            setEditText(itemText(i));
        }
    }
    const int now = listIndex();
    m_lastIndex = now;
    if (now != before && now >= 0)
        emit click();
}

void VbCombo::setItems(const QStringList &items)
{
    QSignalBlocker b(this);
    const QString keep = currentText();
    clear();
    addItems(items);
    setCurrentIndex(-1);
    setEditText(keep);
}

void VbCombo::clearList()
{
    QSignalBlocker b(this);
    clear();
    setEditText(QString());
}

void VbCombo::addItemQuiet(const QString &t)
{
    QSignalBlocker b(this);
    const QString keep = currentText();
    addItem(t);
    setCurrentIndex(-1);
    setEditText(keep);
}

void VbCombo::wheelEvent(QWheelEvent *e)
{
    if (view() && view()->isVisible()) {
        QComboBox::wheelEvent(e);
        return;
    }
    e->ignore();
}

void sendTab()
{
    if (QWidget *w = QApplication::focusWidget())
        QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

} // namespace Platform
