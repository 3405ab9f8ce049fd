/*
 * Lets the user type a tone frequency and stores it as the custom value of one side of one row of
 * the main window. At most one dialog is kept in g_form8: loadForm8 makes it and unload drops it.
 * YES rounds the text to one decimal, checks the range, writes the value and resets the grid texts
 * before it closes. NO, Esc and the close box go straight to unload.
 */
#include "main/custom_ctcss_dialog.h"
#include "link/module1.h"
#include "main/channel_grid.h"
#include "main/form1.h"
#include "platform/convert.h"
#include "platform/loaded_windows.h"
#include "platform/msgbox.h"
#include <QGridLayout>
#include <QPointer>
#include <QVBoxLayout>
#include <cmath>

using namespace Module1;
using namespace Platform;

static QPointer<Form8> g_form8;

Form8 *form8() { return g_form8.data(); }

Form8 *loadForm8()
{
    if (!g_form8)
        g_form8 = new Form8(form1());
    return g_form8.data();
}

namespace CustomCtcss {

QString formatTenths(const QString &text)
{
    double v = 0;
    if (!textToNumber(text, v) || !std::isfinite(v))
        return text;
    // Round on 15 significant decimal digits, so 88.45 rounds as the decimal
    // 88.45 and not as the binary 88.4499999...
    const QString e = QString::number(std::fabs(v), 'e', 14);
    const qsizetype ePos = e.indexOf(u'e');
    // mant holds 15 digits with the point removed and exp10 the power of ten of the first one:
    // 88.45 gives 884500000000000 and 1, so keep is 3, the digits 884 stay, the next digit 5
    // rounds them up to 885, and the result is 88.5.
    QString mant = e.left(ePos);
    mant.remove(u'.');
    const int exp10 = e.mid(ePos + 1).toInt();
    const int keep = exp10 + 2; // digits down to the first decimal
    QString tenths;
    if (keep <= 0) {
        tenths = (keep == 0 && mant[0] >= u'5') ? QStringLiteral("1") : QStringLiteral("0");
    } else if (keep >= mant.size()) {
        tenths = mant + QString(keep - mant.size(), u'0');
    } else {
        tenths = mant.left(keep);
        if (mant[keep] >= u'5') {
            // The carry runs back through the nines; if it passes the front, a digit is added:
            // 99.96 keeps 999, which turns to 000 and then 1000, read as 100.0.
            qsizetype k = tenths.size() - 1;
            for (; k >= 0 && tenths[k] == u'9'; --k)
                tenths[k] = u'0';
            if (k < 0)
                tenths.prepend(u'1');
            else
                tenths[k] = QChar(tenths[k].unicode() + 1);
        }
    }
    if (tenths.size() < 3)
        tenths = QString(3 - tenths.size(), u'0') + tenths;
    QString out = tenths.left(tenths.size() - 1) + u'.' + tenths.right(1);
    // True when all characters but the point are 0, so -0.04 gives 00.0 without a minus sign.
    const bool zero = out.count(u'0') == out.size() - 1;
    if (v < 0 && !zero)
        out.prepend(u'-');
    return out;
}

} // namespace CustomCtcss

Form8::Form8(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("Custom CTCSS"));
    setModal(false);
    auto *outer = new QVBoxLayout(this);
    Frame1 = new QGroupBox(QStringLiteral("CTCSS"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    outer->addWidget(Frame1);
    auto *g = new QGridLayout(Frame1);
    Label1 = new QLabel(QStringLiteral("67<= CTCSS FREQ< 255(HZ)"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new VbText(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setText(QStringLiteral("67.0"));
    Command1 = new QPushButton(QStringLiteral("YES"), Frame1);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("NO"), Frame1);
    Command2->setObjectName(QStringLiteral("Command2"));
    g->addWidget(Label1, 0, 0, 1, 2);
    g->addWidget(Text1, 1, 0, 1, 2);
    g->addWidget(Command1, 2, 0);
    g->addWidget(Command2, 2, 1);

    Text1->keyFilter = [this](int &key) {
        Text1_KeyPress(key);
        return key != 0;
    };
    connect(Text1, &VbText::click, this, &Form8::Text1_Click);
    connect(Command1, &QPushButton::clicked, this, &Form8::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form8::Command2_Click);
    Windows::loaded(this);
}

Form8::~Form8() { Windows::unloaded(this); }

void Form8::Text1_KeyPress(int &key)
{
    // At five characters only backspace (8) gets through; this test comes first, so Enter is
    // dropped then as well.
    if (Text1->text().size() >= 5 && key != 8) {
        key = 0;
        return;
    }
    if ((key >= '0' && key <= '9') || key == '.' || key == 127 || key == 8)
        return;
    if (key == 13)
        focusNextChild();
    key = 0;
}

void Form8::Text1_Click() { Text1->setText(CustomCtcss::formatTenths(Text1->text())); }

int16_t Form8::ChkCtcOk_Int()
{
    const QString t = Text1->text();
    double v = 0;
    if (!t.isEmpty() && textToNumber(t, v) && v >= 67.0 && v < 255.0)
        return 1;
    msgBox(MsgText[29], vbOKOnly + vbExclamation, MsgText[1]);
    return 0;
}

void Form8::Command1_Click()
{
    QPointer<Form8> self(this);
    // Rounding comes before the check, so the check sees the text that will be stored: 66.95
    // becomes 67.0 and passes, 254.96 becomes 255.0 and fails.
    Text1_Click();
    if (ChkCtcOk_Int() == 0)
        return; // the dialog stays open with the user's text
    if (!self)
        return; // unloaded while the message was up
    const QString value = Text1->text();
    // Row and side are read now, not when the dialog opened; a row outside 0 to kRows - 1 stores
    // nothing, yet the dialog still closes.
    const int ch = CtcDlgCh;
    if (Form1 *f = form1(); f && ch >= 0 && ch < Form1::kRows) {
        if (CtcDlgSide == 1) {
            f->Combo2[ch]->setToolTip(value);
            txctcfreq[ch] = value;
        } else {
            f->Combo3[ch]->setToolTip(value);
            rxctcfreq[ch] = value;
        }
        Grid::RESET_TEXT();
    }
    if (self)
        unload();
}

void Form8::Command2_Click() { unload(); }

void Form8::reject() { unload(); }

void Form8::unload()
{
    hide();
    Windows::unloaded(this);
    // Cleared at once, because deleteLater destroys the dialog only later; loadForm8 can make a
    // new one in between.
    if (g_form8 == this)
        g_form8 = nullptr;
    deleteLater();
}
