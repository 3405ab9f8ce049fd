/*
 * Edits grid cells in place through one text box and saves or loads the table as text. EditRow and
 * EditCol are the shared state: opening the editor and committing it both work on them, and 0
 * means unbound. bindEditor has to run first, because the other methods use the grid and editor
 * pointers it stores. Both file operations commit the pending edit before their dialog opens.
 */
#include "tools/grid_editing.h"
#include "platform/codepage.h"
#include "platform/flex_grid.h"
#include "platform/msgbox.h"
#include "platform/vb_widgets.h"
#include "tools/grid_text_file.h"

using Platform::FlexGrid;
using Platform::VbText;
using Platform::msgBox;
using Platform::vbOKOnly;

void GridEditing::bindEditor(FlexGrid *grid, VbText *editor, std::function<bool(int &)> keyPress)
{
    m_grid = grid;
    m_editor = editor;
    QObject::connect(grid, &FlexGrid::leaveCell, editor, [this] { SetText(); });
    QObject::connect(editor, &VbText::dblClick, editor, [this] { SetText(); });
    editor->keyFilter = [this, keyPress](int &key) {
        // The key goes down before it is typed: Enter commits first.
        if (key == 13)
            SetText();
        return keyPress(key);
    };
}

void GridEditing::setUpGrid(int dataRows, std::initializer_list<Column> columns, const QStringList &labels,
                            int labelHeight)
{
    FlexGrid *g = m_grid;
    g->setRows(dataRows + 1);
    g->setCols(int(columns.size()));
    int c = 0;
    for (const Column &col : columns) {
        g->setColAlignment(c, Platform::flexAlignCenterTop);
        g->setColWidth(c, col.width);
        g->setTextMatrix(0, c, QString::fromUtf8(col.header));
        ++c;
    }
    for (int r = 1; r <= labels.size(); ++r) {
        g->setRowHeightTwips(r, labelHeight);
        g->setTextMatrix(r, 0, labels[r - 1]);
    }
    // The size is taken last, once the row and column counts, widths and heights it depends on are
    // set.
    g->setFixedSize(g->fullSize());
    EditRow = 0;
    EditCol = 0;
}

void GridEditing::SetText() { Platform::commitCellEditor(m_grid, m_editor, EditRow, EditCol); }

void GridEditing::openEditor() { Platform::openCellEditor(m_grid, m_editor, EditRow, EditCol); }

void GridEditing::unbindEditor()
{
    EditRow = 0;
    EditCol = 0;
    m_editor->hide();
}

void GridEditing::saveGridFile(const QString &title, const std::function<QStringList()> &cells)
{
    // Text still in the editor has to reach its cell before cells() reads the table, or the file
    // would miss it.
    SetText();
    const QString file = GridTextFile::chooseSave(m_dialogFile);
    if (file.isEmpty())
        return;
    QByteArray bytes;
    for (const QString &cell : cells())
        bytes += Platform::toAnsi(cell) + "\r\n";
    if (!GridTextFile::writeWhole(file, bytes))
        msgBox(QStringLiteral("保存文件失败"), vbOKOnly, title);
}

void GridEditing::loadGridFile(const QString &title, const std::function<void(const QStringList &)> &fill)
{
    SetText();
    const QString file = GridTextFile::chooseOpen(m_dialogFile);
    if (file.isEmpty())
        return;
    QStringList lines;
    if (!GridTextFile::readLines(file, lines)) {
        msgBox(QStringLiteral("文件读取错误"), vbOKOnly, title);
        return;
    }
    fill(lines);
    // Read only after fill has run: the editor is bound to cell 1,1 next, so an older text left in
    // it would overwrite the loaded value at the next commit.
    m_editor->setText(m_grid->textMatrix(1, 1));
    EditRow = 1;
    EditCol = 1;
}
