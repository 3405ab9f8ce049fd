// What the grid windows (band table, RF registers) share: a grid whose cells
// are edited in place through a hidden text box, the guard that keeps a file
// load out while the window talks to the radio, and the table kept as a text
// file. Each window adds its own keys, its own exchanges and its file layout.
#pragma once
#include "link/radio_link.h"
#include <QScopedValueRollback>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <initializer_list>

namespace Platform {
class FlexGrid;
class VbText;
} // namespace Platform

class GridEditing
{
public:
    // The cell the editor is bound to; 0 in either: none.
    int16_t EditRow = 0;
    int16_t EditCol = 0;

    // Commits the editor into its cell and hides it (nothing when unbound).
    void SetText();

protected:
    struct Column {
        int width; // twips
        const char *header;
    };
    // The grid and its editor, once the window has made them: leaving a cell
    // or double-clicking the editor commits it, and Enter commits before the
    // window's own key filter sees the key.
    void bindEditor(Platform::FlexGrid *grid, Platform::VbText *editor, std::function<bool(int &)> keyPress);
    // The grid laid out: `dataRows` rows under the header row, the columns
    // centred, rows 1..labels.size() of `labelHeight` twips with the labels in
    // column 0, the grid fixed at its full size and the editor unbound.
    void setUpGrid(int dataRows, std::initializer_list<Column> columns, const QStringList &labels, int labelHeight);

    // The editor over the current cell, bound to it.
    void openEditor();
    // The editor bound to no cell and hidden: nothing typed before is committed.
    void unbindEditor();

    // Unbinds the editor as the scope ends: whatever a read's outcome, an
    // editor left bound would commit its old text over what the read showed
    // at the next click or write.
    class UnbindAtEnd
    {
    public:
        explicit UnbindAtEnd(GridEditing &g) : m_g(g) {}
        ~UnbindAtEnd() { m_g.unbindEditor(); }
        UnbindAtEnd(const UnbindAtEnd &) = delete;
        UnbindAtEnd &operator=(const UnbindAtEnd &) = delete;

    private:
        GridEditing &m_g;
    };

    // One exchange of the window with the radio: refused (ok() false) while
    // another runs anywhere, and marked in m_exchanging for its length.
    class Exchange
    {
    public:
        explicit Exchange(GridEditing &g) : m_flag(g.m_exchanging, true) {}
        bool ok() const { return m_op.ok(); }

    private:
        Link::OperationScope m_op;
        QScopedValueRollback<bool> m_flag;
    };

    // An exchange of this window is under way: a file load would mix into it.
    bool m_exchanging = false;

    // Save: the editor committed, a file chosen, then `cells` (read only now)
    // written one a line; a file that could not be written is reported under
    // `title`, as the table would otherwise be taken as kept.
    void saveGridFile(const QString &title, const std::function<QStringList()> &cells);
    // Load: the editor committed, a file chosen and read, its lines handed to
    // `fill`, then the editor bound (not shown) to cell 1,1 with its text. A
    // file that cannot be read is reported under `title`, the table untouched.
    void loadGridFile(const QString &title, const std::function<void(const QStringList &)> &fill);

private:
    Platform::FlexGrid *m_grid = nullptr;
    Platform::VbText *m_editor = nullptr;
    // The dialog control keeps its file name from one dialog to the next.
    QString m_dialogFile;
};
