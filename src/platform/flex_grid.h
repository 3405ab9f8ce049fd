// A grid of text cells with fixed header rows and columns, as the tool windows
// use it: sizes in twips, per-column alignment, cell texts by position, a
// current cell that is never a fixed one, and the current cell's rectangle so
// that a window can lay its own editor over it. The grid itself never edits.
#pragma once
#include <QRect>
#include <QTableWidget>
#include <QVector>
#include <cstdint>

class QLineEdit;

namespace Platform {

// Column alignments by the program's numbers.
enum FlexAlign {
    flexAlignLeftTop = 0,
    flexAlignLeftCenter = 1,
    flexAlignLeftBottom = 2,
    flexAlignCenterTop = 3,
    flexAlignCenterCenter = 4,
    flexAlignCenterBottom = 5,
    flexAlignRightTop = 6,
    flexAlignRightCenter = 7,
    flexAlignRightBottom = 8,
    flexAlignGeneral = 9,
};

// Twips at 96 dots per inch.
constexpr int kTwipsPerPixel = 15;
inline int twipsToPixels(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }

class FlexGrid : public QTableWidget
{
    Q_OBJECT
public:
    explicit FlexGrid(QWidget *parent = nullptr);

    void setRows(int n);
    int rows() const { return rowCount(); }
    void setCols(int n);
    int cols() const { return columnCount(); }
    // Rows at the top and columns at the left that are headers (1 and 1 at first).
    void setFixedRows(int n);
    void setFixedCols(int n);
    int fixedRows() const { return m_fixedRows; }
    int fixedCols() const { return m_fixedCols; }

    void setColWidth(int col, int twips);
    int colWidth(int col) const; // twips
    void setRowHeightTwips(int row, int twips);
    int rowHeightTwips(int row) const;
    void setColAlignment(int col, int align);
    int colAlignment(int col) const;

    // Out-of-range positions read as "" and are not written.
    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);

    // The current cell (never a fixed one). Moving it raises leaveCell.
    int row() const { return currentRow(); }
    int col() const { return currentColumn(); }
    void setRowCol(int row, int col);
    QString text() const { return textMatrix(row(), col()); }
    void setText(const QString &t) { setTextMatrix(row(), col(), t); }

    // The current cell's rectangle in the grid's own coordinates: left, top,
    // width and height (empty while there is no current cell).
    QRect cellRect() const;
    int cellLeft() const { return cellRect().left(); }
    int cellTop() const { return cellRect().top(); }
    int cellWidth() const { return cellRect().width(); }
    int cellHeight() const { return cellRect().height(); }

    // Width and height that show every cell without scrolling.
    QSize fullSize() const;

    bool isFixedCell(int row, int col) const { return row < m_fixedRows || col < m_fixedCols; }

    // Typing over the grid never jumps to a cell that starts with the letter.
    void keyboardSearch(const QString &) override {}

signals:
    void click();
    void dblClick();
    // The current cell has moved to another (by mouse, keys or code).
    void leaveCell();

protected:
    void changeEvent(QEvent *e) override;

private:
    // Rows not given a height of their own are as high as the font needs.
    void fitDefaultRowHeight();
    void refreshItems();
    void styleItem(QTableWidgetItem *it, int row, int col) const;
    Qt::Alignment qtAlignment(int col) const;

    int m_fixedRows = 1;
    int m_fixedCols = 1;
    QVector<int> m_align;
};

// In-place editing as the grid windows do it: a text box of the window laid
// over a cell. editRow and editCol name the cell it is bound to (0 in either:
// none).
// Binds the editor to the current cell, unless that lies in row or column 0,
// and shows it over the cell holding the cell's text, with the focus.
void openCellEditor(FlexGrid *grid, QLineEdit *editor, int16_t &editRow, int16_t &editCol);
// Puts the editor's text into its bound cell and hides it; nothing when unbound.
void commitCellEditor(FlexGrid *grid, QLineEdit *editor, int16_t editRow, int16_t editCol);

} // namespace Platform
