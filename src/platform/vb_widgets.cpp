#include "platform/vb_widgets.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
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

std::function<QString()> VbText::primarySelection = [] {
    QClipboard *c = QGuiApplication::clipboard();
    return c && c->supportsSelection() ? c->text(QClipboard::Selection) : QString();
};

bool VbText::typeOne(int key)
{
    int k = key;
    if (keyFilter && !keyFilter(k))
        return false;
    if (m_locked || k == 0)
        return false;
    if (k == 8) {
        backspace();
        return true;
    }
    if (k < 32 || k == 127)
        return false;
    if (m_typedMax > 0 && text().size() >= m_typedMax && !hasSelectedText())
        return false;
    const QString before = text();
    insert(QString(QChar(k)));
    return text() != before;
}

void VbText::typeKey(int key) { typeOne(key); }

void VbText::typeText(const QString &t)
{
    if (m_locked || isReadOnly() || t.isEmpty())
        return;
    const QString before = text();
    const int cursor = cursorPosition();
    const int selStart = selectionStart();
    const int selLen = selectedText().size();
    bool taken = false;
    {
        // The change handlers see the finished text once, as for a paste.
        QSignalBlocker quiet(this);
        if (hasSelectedText())
            del(); // what is typed replaces the selection
        for (QChar ch : t) {
            // Line ends, tabs and other control characters are not typed: the
            // filters give Enter a meaning of its own.
            if (ch.unicode() < 32)
                continue;
            if (typeOne(ch.unicode()))
                taken = true;
        }
        if (!taken) {
            setText(before);
            if (selLen > 0)
                setSelection(selStart, selLen);
            else
                setCursorPosition(cursor);
        }
    }
    if (text() != before) {
        emit textChanged(text());
        emit textEdited(text());
    }
}

void VbText::paste() { typeText(QGuiApplication::clipboard()->text(QClipboard::Clipboard)); }

void VbText::keyPressEvent(QKeyEvent *e)
{
    // Ctrl+V, Shift+Insert: the clipboard goes through the filter.
    if (e->matches(QKeySequence::Paste)) {
        paste();
        e->accept();
        return;
    }
    const QString t = e->text();
    // Ctrl alone (or with Shift) types nothing: Qt runs its shortcuts. A
    // character with Alt (or AltGr, Meta) held is typed as the character.
    const Qt::KeyboardModifiers mods = e->modifiers();
    const bool shortcut = (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier);
    int k = 0;
    if (e->key() == Qt::Key_Backspace)
        k = 8;
    else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        k = 13;
    // Delete is an editing key, not a character (X11 reports its text as 127).
    else if (e->key() != Qt::Key_Delete && !t.isEmpty() && t[0].unicode() >= 32
             && t[0].unicode() != 127 && !shortcut)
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
    if (t.size() > 1 && k != 8)
        typeText(t); // a key that types several characters (dead keys, compose)
    else
        typeKey(k);
    e->accept();
}

void VbText::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::MiddleButton) {
        // The X11 primary selection, typed where the button was pressed.
        if (!m_locked && !isReadOnly()) {
            const QString sel = primarySelection ? primarySelection() : QString();
            deselect();
            typeText(sel);
        }
        e->accept();
        return;
    }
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

void VbText::inputMethodEvent(QInputMethodEvent *e)
{
    const QString commit = e->commitString();
    if (commit.isEmpty()) {
        QLineEdit::inputMethodEvent(e); // composing: nothing enters the text yet
        return;
    }
    // Qt keeps the composition and any replaced range; the committed text is typed.
    QInputMethodEvent rest(e->preeditString(), e->attributes());
    rest.setCommitString(QString(), e->replacementStart(), e->replacementLength());
    QLineEdit::inputMethodEvent(&rest);
    typeText(commit);
    e->accept();
}

void VbText::dropEvent(QDropEvent *e)
{
    // Moving the box's own text inside it adds nothing new.
    if (e->source() == this && e->dropAction() == Qt::MoveAction) {
        QLineEdit::dropEvent(e);
        return;
    }
    const QString t = e->mimeData() ? e->mimeData()->text() : QString();
    if (t.isEmpty() || m_locked || isReadOnly()) {
        e->ignore();
        return;
    }
    deselect();
    setCursorPosition(cursorPositionAt(e->position().toPoint()));
    e->acceptProposedAction();
    typeText(t);
}

void VbText::contextMenuEvent(QContextMenuEvent *e)
{
    QMenu *menu = createStandardContextMenu();
    // Qt's own item is known by its caption (the text up to its shortcut).
    const QString pasteCaption = QLineEdit::tr("&Paste");
    for (QAction *a : menu->actions()) {
        if (a->text().section(QLatin1Char('\t'), 0, 0) == pasteCaption) {
            disconnect(a, &QAction::triggered, this, nullptr);
            connect(a, &QAction::triggered, this, [this] { paste(); });
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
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

QFont cjkFont(int pixelSize)
{
    QFont f;
    f.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans CJK"),
                   QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("SimSun")});
    f.setPixelSize(pixelSize);
    return f;
}

void sendTab()
{
    if (QWidget *w = QApplication::focusWidget())
        QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

} // namespace Platform
