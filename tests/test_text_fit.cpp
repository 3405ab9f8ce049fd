// Texts show whole: measured with each widget's own font against the room the
// widget gives them (cells of the main window's grid, header rows of the band
// table and the register grid).
#include "main/text_tables.h"
#include "main_window_env.h"
#include "platform/flex_grid.h"
#include "test_helpers.h"
#include "tools/band_table_window.h"
#include "tools/rf_register_window.h"
#include <QStyle>
#include <QStyleOptionFrame>
#include <QtTest>

using Platform::FlexGrid;
using Platform::VbText;

namespace {

// Why `text` would not show whole in `font` within `room` (empty: it does).
QString misfit(const QString &text, const QFont &font, const QSize &room)
{
    const QFontMetrics fm(font);
    for (QChar ch : text)
        if (!fm.inFont(ch))
            return QStringLiteral("%1: no glyph for %2 in %3").arg(text, QString(ch), QFontInfo(font).family());
    if (fm.height() > room.height())
        return QStringLiteral("%1: %2 px high, room %3").arg(text).arg(fm.height()).arg(room.height());
    if (fm.horizontalAdvance(text) > room.width())
        return QStringLiteral("%1: %2 px wide, room %3").arg(text).arg(fm.horizontalAdvance(text)).arg(room.width());
    return QString();
}

// The room a line edit gives its text (as QLineEdit lays it out).
QSize lineEditRoom(const VbText *t)
{
    QStyleOptionFrame o;
    o.initFrom(t);
    o.rect = t->rect();
    o.lineWidth = t->hasFrame() ? t->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, t) : 0;
    const QRect r = t->style()->subElementRect(QStyle::SE_LineEditContents, &o, t).marginsRemoved(t->textMargins());
    return QSize(r.width() - 2 * 2, r.height()); // two pixels of margin left and right
}

// The room a grid cell gives its text (the view's cell less the text margins).
QSize gridRoom(const FlexGrid *g, int r, int c)
{
    const QRect cell = g->visualRect(g->model()->index(r, c));
    const int margin = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1;
    return QSize(cell.width() - 2 * margin, cell.height());
}

QStringList gridMisfits(const FlexGrid *g, int rows, int cols)
{
    QStringList bad;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const QString t = g->textMatrix(r, c);
            if (t.isEmpty())
                continue;
            const QString m = misfit(t, g->font(), gridRoom(g, r, c));
            if (!m.isEmpty())
                bad << m;
        }
    return bad;
}

} // namespace

class TestTextFit : public QObject
{
    Q_OBJECT

private slots:
    void init() { qunsetenv("RADIO_COM1"); }

    void channelCellsShowTheirWords_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("chinese") << "Chinese";
        QTest::newRow("english") << "English";
    }
    void channelCellsShowTheirWords()
    {
        QFETCH(QString, lang);
        MainWindowEnv env(TestHelpers::language(lang));
        Form1 *w = env.w;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        using Module1::UiText;
        // Every word a cell of row 0 and 1 can hold, in the window's language.
        const struct {
            VbText *cell;
            QString text;
        } cells[] = {
            {w->Text4[0], UiText[54]}, {w->Text4[1], UiText[55]}, {w->Text6[0], UiText[56]},
            {w->Text6[1], UiText[57]}, {w->Text5[0], UiText[61]}, {w->Text2[0], UiText[61]},
            {w->Text5[1], QStringLiteral("CDCSS")}, {w->Text1[0], QStringLiteral("435.50000")},
            {w->Text3[0], QStringLiteral("435.50000")},
        };
        QStringList bad;
        for (const auto &c : cells) {
            QVERIFY(!c.text.isEmpty());
            c.cell->setText(c.text);
            QCOMPARE(c.cell->height(), 20);
            const QString m = misfit(c.text, c.cell->font(), lineEditRoom(c.cell));
            if (!m.isEmpty())
                bad << c.cell->objectName() + QStringLiteral(": ") + m;
        }
        // The column headings above the cells.
        for (QLabel *l : {w->Label1[0], w->Label16, w->Label15, w->Label17, w->Label18, w->Label3[0], w->Label3[1]}) {
            const QString m = misfit(l->text(), l->font(), l->contentsRect().size());
            if (!m.isEmpty())
                bad << l->objectName() + QStringLiteral(": ") + m;
        }
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QStringLiteral("; "))));
    }

    void bandTableHeadersShowWhole()
    {
        MainWindowEnv env;
        auto *f = new BandTable::Form12(env.w);
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        FlexGrid *g = f->MSFlexGrid1;
        QCOMPARE(g->textMatrix(0, 1), QStringLiteral("TX电压v"));
        g->setTextMatrix(1, 1, QStringLiteral("3.3"));
        g->setTextMatrix(1, 3, QStringLiteral("254"));
        const QStringList bad = gridMisfits(g, g->rows(), g->cols());
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QStringLiteral("; "))));
        // The sizes the table is given stay as they are.
        QCOMPARE(g->colWidth(0), 795);
        QCOMPARE(g->rowHeightTwips(1), 285);
    }

    void registerHeadersShowWhole()
    {
        MainWindowEnv env;
        auto *f = new RfRegister::Form9(env.w);
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        FlexGrid *g = f->MSFlexGrid1;
        QCOMPARE(g->textMatrix(0, 1), QStringLiteral("Reg addr(hex)"));
        g->setTextMatrix(1, 1, QStringLiteral("FF"));
        g->setTextMatrix(1, 2, QStringLiteral("FFFF"));
        const QStringList bad = gridMisfits(g, g->rows(), g->cols());
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QStringLiteral("; "))));
        QCOMPARE(g->colWidth(1), 1245);
    }
};

QTEST_MAIN(TestTextFit)
#include "test_text_fit.moc"
