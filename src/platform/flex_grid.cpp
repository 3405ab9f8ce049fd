/*
 * Makes a table widget behave as a grid whose header rows and columns are ordinary cells, with
 * sizes given in twips. Changes to the row, column or fixed counts end in refreshItems(), which
 * fills empty cells with items, restyles them and moves the current cell off the headers. Text
 * access relies on those items being there. The two free functions at the end lay a line editor
 * over the current cell and write its text back; the caller keeps the row and column between the
 * two calls.
 */
#include "platform/flex_grid.h"
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QProxyStyle>

namespace Platform {

namespace {
constexpr int kDefaultRowTwips = 240;
constexpr int kDefaultColTwips = 960;

// The grid draws its texts a pixel from the cell edge, as the program's grid
// does: Qt's wider margin cuts headers that fill their column.
class NarrowMargins : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric m, const QStyleOption *o, const QWidget *w) const override
    {
        if (m == PM_FocusFrameHMargin)
            return 0;
        return QProxyStyle::pixelMetric(m, o, w);
    }
};
} // namespace

FlexGrid::FlexGrid(QWidget *parent) : QTableWidget(parent)
{
    // Row 0 and column 0 are cells of the grid, not Qt's headers.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Qt's own minimum would otherwise widen narrow columns and rows.
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(twipsToPixels(kDefaultColTwips));
    verticalHeader()->setDefaultSectionSize(twipsToPixels(kDefaultRowTwips));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab moves on to the next control, not to the next cell.
    setTabKeyNavigation(false);
    setWordWrap(false);
    auto *narrow = new NarrowMargins;
    // setStyle() does not take ownership, so the grid is made the parent and deletes the style
    // with itself.
    narrow->setParent(this);
    setStyle(narrow);
    fitDefaultRowHeight();

    connect(this, &QAbstractItemView::clicked, this, [this] { emit click(); });
    connect(this, &QAbstractItemView::doubleClicked, this, [this] { emit dblClick(); });
    connect(this, &QTableWidget::currentCellChanged, this, [this](int r, int c, int pr, int pc) {
        // The previous indexes are -1 when the first cell becomes current, and no cell is left
        // then.
        if (pr >= 0 && pc >= 0 && (r != pr || c != pc))
            emit leaveCell();
    });
}

void FlexGrid::fitDefaultRowHeight()
{
    QHeaderView *v = verticalHeader();
    const int old = v->defaultSectionSize();
    // The text and the grid line below it.
    const int want = qMax(twipsToPixels(kDefaultRowTwips), fontMetrics().height() + 1);
    if (want == old)
        return;
    // Remembers the rows whose height differs from the old default, because the new default
    // overwrites them. With an old default of 16 and a new one of 20, a row of 40 goes back to 40
    // and a row of 16 becomes 20.
    QVector<int> own(rowCount(), -1);
    for (int r = 0; r < rowCount(); ++r)
        if (rowHeight(r) != old)
            own[r] = rowHeight(r);
    v->setDefaultSectionSize(want); // resizes every row
    for (int r = 0; r < rowCount(); ++r)
        if (own[r] >= 0)
            setRowHeight(r, own[r]);
}

void FlexGrid::changeEvent(QEvent *e)
{
    QTableWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        fitDefaultRowHeight();
}

void FlexGrid::setRows(int n)
{
    setRowCount(qMax(0, n));
    refreshItems();
}

void FlexGrid::setCols(int n)
{
    setColumnCount(qMax(0, n));
    // Kept as long as the column count, since setColAlignment checks its index against that count
    // alone.
    m_align.resize(columnCount());
    refreshItems();
}

void FlexGrid::setFixedRows(int n)
{
    m_fixedRows = qMax(0, n);
    refreshItems();
}

void FlexGrid::setFixedCols(int n)
{
    m_fixedCols = qMax(0, n);
    refreshItems();
}

void FlexGrid::setColWidth(int col, int twips)
{
    if (col >= 0 && col < columnCount())
        setColumnWidth(col, twipsToPixels(twips));
}

// Worked out from whole pixels, so it can differ from the twips that were set.
int FlexGrid::colWidth(int col) const { return columnWidth(col) * kTwipsPerPixel; }

void FlexGrid::setRowHeightTwips(int row, int twips)
{
    if (row >= 0 && row < rowCount())
        setRowHeight(row, twipsToPixels(twips));
}

int FlexGrid::rowHeightTwips(int row) const { return rowHeight(row) * kTwipsPerPixel; }

void FlexGrid::setColAlignment(int col, int align)
{
    if (col < 0 || col >= columnCount())
        return;
    // Stored first, because qtAlignment() reads it back for the cells below.
    m_align[col] = align;
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem *it = item(r, col))
            it->setTextAlignment(qtAlignment(col));
}

int FlexGrid::colAlignment(int col) const
{
    return col >= 0 && col < m_align.size() ? m_align[col] : flexAlignGeneral;
}

QString FlexGrid::textMatrix(int row, int col) const
{
    const QTableWidgetItem *it = item(row, col);
    return it ? it->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString &text)
{
    // A position outside the grid has no item, and the text is dropped silently.
    if (QTableWidgetItem *it = item(row, col))
        it->setText(text);
}

void FlexGrid::setRowCol(int row, int col)
{
    // Header cells and positions outside the grid are ignored, and the current cell stays where it
    // was.
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount() || isFixedCell(row, col))
        return;
    setCurrentCell(row, col);
}

QRect FlexGrid::cellRect() const
{
    if (row() < 0 || col() < 0)
        return QRect();
    // visualRect() counts from the viewport's corner; the shift makes the result relative to the
    // grid itself, which openCellEditor() needs for its mapping.
    return visualRect(model()->index(row(), col())).translated(viewport()->geometry().topLeft());
}

QSize FlexGrid::fullSize() const
{
    int w = 0, h = 0;
    for (int c = 0; c < columnCount(); ++c)
        w += columnWidth(c);
    for (int r = 0; r < rowCount(); ++r)
        h += rowHeight(r);
    // The frame is added on both sides; scroll bars are not counted.
    return QSize(w + 2 * frameWidth(), h + 2 * frameWidth());
}

Qt::Alignment FlexGrid::qtAlignment(int col) const
{
    const int a = colAlignment(col);
    if (a < 0 || a > 8)
        return Qt::AlignLeft | Qt::AlignVCenter;
    static const Qt::Alignment horiz[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const Qt::Alignment vert[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    // Values 0 to 8 run through top, centre, bottom within left, centre, right. So 4 is centred
    // both ways (4 / 3 = 1, 4 % 3 = 1), and 7 is right and vertically centred (2 and 1).
    return horiz[a / 3] | vert[a % 3];
}

void FlexGrid::styleItem(QTableWidgetItem *it, int row, int col) const
{
    it->setTextAlignment(qtAlignment(col));
    if (isFixedCell(row, col)) {
        // Not enabled: a click or an arrow key never makes a header current.
        it->setFlags(Qt::NoItemFlags);
        it->setBackground(palette().button());
        it->setForeground(palette().buttonText());
    } else {
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // Empty brushes take away the header colours when a cell stops being fixed.
        it->setBackground(QBrush());
        it->setForeground(QBrush());
    }
}

void FlexGrid::refreshItems()
{
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            QTableWidgetItem *it = item(r, c);
            // Existing items are kept, so their texts survive a change of size or of the fixed
            // counts.
            if (!it) {
                it = new QTableWidgetItem();
                setItem(r, c, it);
            }
            styleItem(it, r, c);
        }
    }
    // The current cell starts at the first cell that is no header.
    if (row() < 0 || col() < 0 || isFixedCell(row(), col()))
        setRowCol(m_fixedRows, m_fixedCols);
}

// Opens the editor over the current cell and records which cell that is. Row 0 and column 0 are
// refused whatever the fixed counts are, as commitCellEditor() takes 0 to mean that nothing is
// being edited. On refusal the caller's row and column keep their old values.
void openCellEditor(FlexGrid *grid, QLineEdit *editor, int16_t &editRow, int16_t &editCol)
{
    if (grid->row() < 1 || grid->col() < 1)
        return;
    editRow = static_cast<int16_t>(grid->row());
    editCol = static_cast<int16_t>(grid->col());
    const QRect cell = grid->cellRect();
    // The editor is placed in its parent's coordinates, so that parent must be an ancestor of the
    // grid for mapTo() to work.
    editor->setGeometry(QRect(grid->mapTo(editor->parentWidget(), cell.topLeft()), cell.size()));
    editor->setText(grid->text());
    editor->show();
    editor->raise();
    editor->setFocus();
}

// Writes to the recorded cell, not the current one, which may have moved on by now. Row and column
// come by value, so resetting them to 0 is up to the caller.
void commitCellEditor(FlexGrid *grid, QLineEdit *editor, int16_t editRow, int16_t editCol)
{
    if (editRow == 0 || editCol == 0)
        return;
    grid->setTextMatrix(editRow, editCol, editor->text());
    editor->hide();
}

} // namespace Platform
