// Tables: row and cell definitions, cells and rows as the text reaches them, nested tables,
// borders, shading and merged cells, in a document or in the text alone.

#include "platform/richtext/rtfreader_p.h"

#include <QTextDocument>
#include <QTextDocumentFragment>

namespace RtfPrivate {

namespace {

// Joins the cells of `row` that the row definition merges: across (\clmgf, \clmrg) and down
// from the row where a vertical merge started (\clvmgf, \clvmrg), through
// merge(row, column, rows, columns).
template <typename Merge>
void mergeDefinedCells(TableCtx &ctx, const RowDef &def, int row, int columns, Merge merge)
{
    // Both `def.cells` and `ctx.verticalStart` must hold at least `columns` entries. Callers
    // ensure this by growing the table first and passing the smaller of the two column counts.
    for (int c = 0; c < columns; ++c) {
        const CellDef &cell = def.cells[static_cast<std::size_t>(c)];
        if (cell.mergeFirst) {
            int span = 1;
            // Counts the \clmrg cells right after the first one: flags first, merged, merged,
            // plain at column 0 give a span of 3 and merge(row, 0, 1, 3). Covered columns are
            // still visited, because their vertical state has to be kept up too.
            while (c + span < columns && def.cells[static_cast<std::size_t>(c + span)].merged)
                ++span;
            if (span > 1)
                merge(row, c, 1, span);
        }
        // Row where the open vertical merge of this column began, or -1 if none is open. It
        // outlives the row, so a later row can continue the merge.
        int &start = ctx.verticalStart[static_cast<std::size_t>(c)];
        if (cell.vMergeFirst) {
            start = row;
        } else if (cell.vMerged && start >= 0) {
            // Repeated for each row that continues the merge, with a growing span: a start at row
            // 2 gives 2 rows at row 3, then 3 rows at row 4.
            merge(start, c, row - start + 1, 1);
        } else {
            // A cell with neither flag ends the merge, so a later \clvmrg without a new \clvmgf
            // joins nothing.
            start = -1;
        }
    }
}

} // namespace

// Returns the border that the next style, width or colour word changes, inside the row definition
// itself. It is null when no side is chosen or a paragraph border is, and tableWord() then drops
// the word.
BorderDef *Reader::borderTarget()
{
    RowDef &def = m_rowDefs[m_defLevel];
    if (m_borderTarget == BorderTarget::Cell)
        return &def.pending.borders[m_borderSide];
    if (m_borderTarget == BorderTarget::Row)
        return &def.rowBorders[m_borderSide];
    return nullptr;
}

// Applies one control word to the row definition at `m_defLevel`. The first switch handles
// definitions and picks a border side, returning at once; other words fall through to the second
// switch, which changes the side picked earlier.
void Reader::tableWord(Kw kw, int param, bool hasParam)
{
    if (kw == Kw::Trowd) {
        // Nested row properties always describe level 2 or deeper, even if the paragraph state
        // says less; the upper clamp keeps the index within the nesting limit.
        m_defLevel = state().nestedRowProps ? std::clamp(tableLevel(state().para), 2, RtfLimits::MaxTableNesting) : 1;
        // Starts from an empty definition so that nothing carries over from the previous row. A
        // row without its own \trowd is laid out with whatever is still stored at its level.
        m_rowDefs[m_defLevel] = RowDef();
        m_borderTarget = BorderTarget::None;
        return;
    }
    RowDef &def = m_rowDefs[m_defLevel];
    switch (kw) {
    case Kw::Cellx:
        // \cellx closes a cell definition: the merge flags, borders and shading gathered in
        // `pending` so far belong to this cell, with `param` as its right edge.
        def.pending.right = clampTwips(param);
        if (def.cells.size() < static_cast<std::size_t>(RtfLimits::MaxColumns))
            def.cells.push_back(def.pending);
        else
            note(RtfError::TableTooLarge, m_pos);
        // Reset even when the cell was dropped for being over the column limit, or its properties
        // would leak into the next one.
        def.pending = CellDef();
        m_borderTarget = BorderTarget::None;
        return;
    case Kw::Trgaph:
        def.gap = std::clamp(param, 0, 1440);
        return;
    case Kw::Trleft:
        def.left = clampTwips(param);
        return;
    case Kw::Trql:
        def.alignment = Qt::AlignLeft;
        return;
    case Kw::Trqr:
        def.alignment = Qt::AlignRight;
        return;
    case Kw::Trqc:
        def.alignment = Qt::AlignHCenter;
        return;
    case Kw::Clbrdrt:
        m_borderTarget = BorderTarget::Cell;
        m_borderSide = Top;
        return;
    case Kw::Clbrdrl:
        m_borderTarget = BorderTarget::Cell;
        m_borderSide = Left;
        return;
    case Kw::Clbrdrb:
        m_borderTarget = BorderTarget::Cell;
        m_borderSide = Bottom;
        return;
    case Kw::Clbrdrr:
        m_borderTarget = BorderTarget::Cell;
        m_borderSide = Right;
        return;
    case Kw::Trbrdrt:
        m_borderTarget = BorderTarget::Row;
        m_borderSide = Top;
        return;
    case Kw::Trbrdrl:
        m_borderTarget = BorderTarget::Row;
        m_borderSide = Left;
        return;
    case Kw::Trbrdrb:
        m_borderTarget = BorderTarget::Row;
        m_borderSide = Bottom;
        return;
    case Kw::Trbrdrr:
        m_borderTarget = BorderTarget::Row;
        m_borderSide = Right;
        return;
    case Kw::Trbrdrh:
        m_borderTarget = BorderTarget::Row;
        m_borderSide = InsideH;
        return;
    case Kw::Trbrdrv:
        m_borderTarget = BorderTarget::Row;
        m_borderSide = InsideV;
        return;
    case Kw::Brdrt:
    case Kw::Brdrl:
    case Kw::Brdrb:
    case Kw::Brdrr:
    case Kw::Box:
        // Choosing this target also makes borderTarget() return null, so the style words that
        // follow don't alter the cell or row side chosen before.
        m_borderTarget = BorderTarget::Paragraph; // paragraph borders are not drawn
        return;
    case Kw::Clcbpat:
        def.pending.shading = std::max(param, 0);
        return;
    case Kw::Clmgf:
        def.pending.mergeFirst = true;
        return;
    case Kw::Clmrg:
        def.pending.merged = true;
        return;
    case Kw::Clvmgf:
        def.pending.vMergeFirst = true;
        return;
    case Kw::Clvmrg:
        def.pending.vMerged = true;
        return;
    default:
        break;
    }
    BorderDef *border = borderTarget();
    if (!border)
        return;
    // Set for \brdrnone as well: an explicit "no border" on a cell must stop cellFormat() from
    // falling back to the row's border.
    border->set = true;
    switch (kw) {
    case Kw::Brdrs:
        border->style = QTextFrameFormat::BorderStyle_Solid;
        // The maximum keeps a larger width if \brdrw came before the style word.
        border->width = std::max(border->width, 1);
        break;
    case Kw::Brdrth:
        border->style = QTextFrameFormat::BorderStyle_Solid;
        border->width = std::max(border->width, 2);
        break;
    case Kw::Brdrdb:
        border->style = QTextFrameFormat::BorderStyle_Double;
        // Three pixels is the least that shows two lines with a gap between them.
        border->width = std::max(border->width, 3);
        break;
    case Kw::Brdrdot:
        border->style = QTextFrameFormat::BorderStyle_Dotted;
        border->width = std::max(border->width, 1);
        break;
    case Kw::Brdrdash:
        border->style = QTextFrameFormat::BorderStyle_Dashed;
        border->width = std::max(border->width, 1);
        break;
    case Kw::Brdrhair:
        border->style = QTextFrameFormat::BorderStyle_Solid;
        border->width = 1;
        break;
    case Kw::Brdrw:
        // Rounds to the nearest pixel and keeps the result within 1 to 20, so \brdrw0 still gives
        // 1. Without a number the width stays as it was.
        if (hasParam)
            border->width = std::clamp(static_cast<int>(param / kTwipsPerPixel + 0.5), 1, 20);
        break;
    case Kw::Brdrcf:
        border->color = std::max(param, 0);
        break;
    case Kw::Brdrnone:
        border->width = 0;
        border->style = QTextFrameFormat::BorderStyle_None;
        break;
    default:
        break;
    }
}

// Ends the current cell: makes sure a paragraph exists in it, even for an empty cell, finishes
// that paragraph and moves on to the next column. The level must come out as at least 1, since the
// innermost table is used below.
void Reader::endCell(int minimumLevel)
{
    const int level = std::max(tableLevel(state().para), minimumLevel);
    if (!m_paraStarted)
        beginParagraph(level);
    else if (static_cast<int>(m_tables.size()) != level) {
        // The paragraph began outside this table level (no \intbl or \itap): its text
        // belongs in the cell that it ends.
        flushText();
        if (building()) {
            // The paragraph is copied and removed before syncTables(), which moves `m_cursor` into
            // the cell where the fragment is then inserted.
            QTextCursor paragraph = m_cursor;
            paragraph.setPosition(m_paraStart, QTextCursor::KeepAnchor);
            const QTextDocumentFragment fragment = paragraph.selection();
            paragraph.removeSelectedText();
            syncTables(level);
            m_cursor.insertFragment(fragment);
        } else {
            QString &from = textTarget();
            // Copied out first because syncTables() changes the target: the second textTarget()
            // call has to fetch the cell's string, not reuse `from`.
            const QString paragraph = from.mid(m_paraStart);
            from.truncate(m_paraStart);
            syncTables(level);
            textTarget() += paragraph;
        }
    }
    finishBlock();
    TableCtx &ctx = m_tables.back();
    // A row is as tall as its tallest cell: heights 20, 35 and 10 leave 35. `cellHeight` restarts
    // at 0 for the next cell.
    ctx.rowHeight = std::max(ctx.rowHeight, ctx.cellHeight);
    ctx.cellHeight = 0;
    ++ctx.column;
    ctx.inCell = false;
    m_blockPending = false;
}

// Ends the row of the table at `level`, which must be at least 1. Its definition is applied here,
// after the cells are filled, so cells may come before the definition that describes them.
void Reader::endRow(int level)
{
    level = std::min(level, RtfLimits::MaxTableNesting);
    if (m_paraStarted)
        finishBlock();
    if (static_cast<int>(m_tables.size()) < level)
        return; // a row without cells
    // Tables nested deeper add their height to the enclosing cell as they close, so this has to
    // happen before the row's height is taken.
    while (static_cast<int>(m_tables.size()) > level)
        closeTable();
    TableCtx &ctx = m_tables.back();
    // Must run before `ctx.row` advances, as it formats the row at that index. The height then
    // goes to the enclosing cell, or to the document for an outermost table; `cellHeight` is
    // included for a cell that endCell() did not finish.
    applyRowDef(ctx, m_rowDefs[level]);
    (m_tables.size() > 1 ? m_tables[m_tables.size() - 2].cellHeight : m_height)
        += std::max(ctx.rowHeight, ctx.cellHeight);
    ctx.rowHeight = ctx.cellHeight = 0;
    ++ctx.row;
    ctx.column = 0;
    ctx.inCell = false;
    m_blockPending = false;
}

// Brings the stack of open tables to exactly `level` and puts the insertion point in a cell of the
// innermost one. Level 0 closes them all.
void Reader::syncTables(int level)
{
    while (static_cast<int>(m_tables.size()) > level)
        closeTable();
    while (static_cast<int>(m_tables.size()) < level) {
        // The outer table must be in a cell before the inner one opens. Going from 0 to 2 opens
        // table 1, enters its cell, opens table 2 there and enters that one's cell.
        if (!m_tables.empty())
            enterCell(m_tables.back());
        openTable();
    }
    if (level > 0)
        enterCell(m_tables.back());
}

// Marks the current block as one that only holds the document's structure together (before
// a table at the start of a frame, after a table): it takes no height until text comes in.
void Reader::markStructural()
{
    if (!building())
        return;
    QTextBlockFormat format;
    format.setProperty(kStructuralBlock, true);
    format.setLineHeight(0, QTextBlockFormat::FixedHeight);
    // Replaces the whole block format, so paragraph properties set on the block earlier are lost.
    m_cursor.setBlockFormat(format);
    QTextCharFormat chars;
    chars.setFontPointSize(1);
    m_cursor.setBlockCharFormat(chars);
}

// Opens a table one level deeper and pushes its context, without entering a cell; syncTables()
// does that next.
void Reader::openTable()
{
    flushText();
    const int level = static_cast<int>(m_tables.size()) + 1;
    const RowDef &def = m_rowDefs[level];
    // With no \cellx seen yet the table starts with one column; enterCell() and applyRowDef() add
    // the rest when they turn up.
    const int columns = std::clamp(static_cast<int>(def.cells.size()), 1, RtfLimits::MaxColumns);
    if (!building()) {
        // A table starts below the block where the cursor is (a leftover of a paragraph that
        // moved into a cell, or nothing).
        QString &before = textTarget();
        if (!before.isEmpty() && !before.endsWith(QLatin1Char('\n')))
            before += QLatin1Char('\n');
        m_lineEndPending = false;
        TableCtx ctx;
        ctx.level = level;
        ctx.text.columns = columns;
        ctx.verticalStart.assign(static_cast<std::size_t>(columns), -1);
        m_tables.push_back(std::move(ctx));
        m_blockPending = false;
        return;
    }
    // A block length of 1 is just the block separator, so this hides an empty block left in front
    // of the table, but not one with text.
    if (!m_blockPending && m_cursor.block().length() <= 1)
        markStructural();
    QTextTableFormat format;
    // The table draws no frame of its own; lines come from the cell formats, and collapsing lets
    // neighbouring cells share an edge.
    format.setBorder(0);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(def.gap > 0 ? def.gap / kTwipsPerPixel : 2);
    format.setAlignment(def.alignment);
    if (def.left > 0)
        format.setLeftMargin(def.left / kTwipsPerPixel);
    TableCtx ctx;
    ctx.table = m_cursor.insertTable(1, columns, format);
    ctx.level = level;
    ctx.verticalStart.assign(static_cast<std::size_t>(columns), -1);
    m_tables.push_back(ctx);
    m_blockPending = false;
}

// Closes the innermost table and leaves the insertion point right below it, in the enclosing cell
// or the document.
void Reader::closeTable()
{
    flushText();
    {
        // endRow() leaves both heights at 0, so only a row that was not ended adds anything here.
        const TableCtx &ctx = m_tables.back();
        (m_tables.size() > 1 ? m_tables[m_tables.size() - 2].cellHeight : m_height)
            += std::max(ctx.rowHeight, ctx.cellHeight);
    }
    if (!building()) {
        m_lineEndPending = false;
        // The grid has to be written out before the pop destroys it; it goes to the text one level
        // below this table.
        m_tables.back().text.appendTo(textTargetBelow(m_tables.size() - 1));
        m_tables.pop_back();
        m_blockPending = false;
        m_afterTable = true;
        return;
    }
    QTextTable *table = m_tables.back().table;
    m_tables.pop_back();
    // The position after the table's last one lies in the block that follows it, which stays
    // without height unless text arrives.
    m_cursor.setPosition(table->lastPosition() + 1);
    markStructural();
    m_blockPending = false;
    m_afterTable = true;
}

// Puts the insertion point at the context's row and column, growing the table as needed. Further
// calls for the same cell return early until endCell() or endRow() clears `inCell`.
void Reader::enterCell(TableCtx &ctx)
{
    m_afterTable = false;
    if (ctx.inCell)
        return;
    ++m_cells;
    if (!building()) {
        enterTextCell(ctx);
        return;
    }
    const int columns = ctx.table->columns();
    if (ctx.column >= columns) {
        if (ctx.column < RtfLimits::MaxColumns) {
            // Column 2 in a one-column table appends 2 columns. The vertical merge list grows with
            // it, with no merge open in the new columns.
            ctx.table->appendColumns(ctx.column - columns + 1);
            ctx.verticalStart.resize(static_cast<std::size_t>(ctx.column + 1), -1);
        } else {
            note(RtfError::TableTooLarge, m_pos);
            // Cells past the limit share the last column, so their text is kept.
            ctx.column = columns - 1;
        }
    }
    if (ctx.row >= ctx.table->rows()) {
        if (ctx.row >= rowsPerTable(columns)) {
            // Qt recounts a table's whole grid for every row added: a long table goes on in
            // a fresh QTextTable of the same format, right below, to keep reading linear.
            const QTextTableFormat format = ctx.table->format();
            // Read again because the table may just have gained columns. The copied format brings
            // the column widths along, so `ctx.widthColumns` stays valid.
            const int columns = ctx.table->columns();
            m_cursor.setPosition(ctx.table->lastPosition() + 1);
            markStructural();
            ctx.table = m_cursor.insertTable(1, columns, format);
            ctx.row = 0;
            // A vertical merge can't reach back into the previous table, and the row numbers start
            // again at 0.
            std::fill(ctx.verticalStart.begin(), ctx.verticalStart.end(), -1);
        } else {
            ctx.table->appendRows(ctx.row - ctx.table->rows() + 1);
        }
    }
    const QTextTableCell cell = ctx.table->cellAt(ctx.row, ctx.column);
    m_cursor = cell.lastCursorPosition();
    // True if the cell already holds content, as the last column does when it takes surplus cells;
    // new text must then not run into the old paragraph.
    m_blockPending = cell.firstPosition() != cell.lastPosition();
    ctx.inCell = true;
}

// enterCell() of a table that is text only: the same grid, rows and fresh tables.
void Reader::enterTextCell(TableCtx &ctx)
{
    m_lineEndPending = false;
    TextGrid &grid = ctx.text;
    if (ctx.column >= grid.columns) {
        if (ctx.column < RtfLimits::MaxColumns) {
            grid.columns = ctx.column + 1;
            ctx.verticalStart.resize(static_cast<std::size_t>(ctx.column + 1), -1);
        } else {
            note(RtfError::TableTooLarge, m_pos);
            ctx.column = grid.columns - 1;
        }
    }
    if (ctx.row >= grid.rows() && ctx.row >= rowsPerTable(grid.columns)) {
        // Works only if `ctx` is an element of `m_tables` itself, not a copy.
        const std::size_t index = static_cast<std::size_t>(&ctx - m_tables.data());
        grid.appendTo(textTargetBelow(index));
        // Saved because the fresh grid loses its column count.
        const int columns = grid.columns;
        grid = TextGrid();
        grid.columns = columns;
        ctx.row = 0;
        std::fill(ctx.verticalStart.begin(), ctx.verticalStart.end(), -1);
    }
    m_blockPending = !grid.cell(ctx.row, ctx.column).isEmpty();
    ctx.inCell = true;
}

// Builds one cell's format. A side the cell doesn't set comes from the row: outer edges take the
// row's outer border, inner ones InsideV. In a row of 3, column 1 gets InsideV on both sides. Top
// and bottom use InsideH if the row sets no border there.
QTextTableCellFormat Reader::cellFormat(const CellDef &cell, const RowDef &def, int column, int columns) const
{
    QTextTableCellFormat f;
    for (int side = Top; side <= Right; ++side) {
        BorderDef border = cell.borders[side];
        if (!border.set) {
            if (side == Top)
                border = def.rowBorders[Top].set ? def.rowBorders[Top] : def.rowBorders[InsideH];
            else if (side == Bottom)
                border = def.rowBorders[Bottom].set ? def.rowBorders[Bottom] : def.rowBorders[InsideH];
            else if (side == Left)
                border = column == 0 ? def.rowBorders[Left] : def.rowBorders[InsideV];
            else
                border = column == columns - 1 ? def.rowBorders[Right] : def.rowBorders[InsideV];
        }
        // Skipped after the fallback, so a \brdrnone on either the cell or the row leaves the side
        // without a line.
        if (border.width <= 0)
            continue;
        const QColor c = color(border.color);
        // A colour that can't be resolved is drawn black, while shading that can't be resolved is
        // left out below.
        const QBrush brush(c.isValid() ? c : QColor(Qt::black));
        switch (side) {
        case Top:
            f.setTopBorder(border.width);
            f.setTopBorderStyle(border.style);
            f.setTopBorderBrush(brush);
            break;
        case Left:
            f.setLeftBorder(border.width);
            f.setLeftBorderStyle(border.style);
            f.setLeftBorderBrush(brush);
            break;
        case Bottom:
            f.setBottomBorder(border.width);
            f.setBottomBorderStyle(border.style);
            f.setBottomBorderBrush(brush);
            break;
        default:
            f.setRightBorder(border.width);
            f.setRightBorderStyle(border.style);
            f.setRightBorderBrush(brush);
            break;
        }
    }
    const QColor shading = color(cell.shading);
    if (cell.shading > 0 && shading.isValid())
        f.setBackground(shading);
    return f;
}

// Applies a finished row's definition in a fixed order: missing columns, cell formats, column
// widths, then merges.
void Reader::applyRowDef(TableCtx &ctx, const RowDef &def)
{
    if (!building()) {
        applyTextRowDef(ctx, def);
        return;
    }
    QTextTable *table = ctx.table;
    const int defined = static_cast<int>(def.cells.size());
    if (defined > table->columns()) {
        table->appendColumns(defined - table->columns());
        ctx.verticalStart.resize(static_cast<std::size_t>(defined), -1);
    }
    const int columns = std::min(defined, table->columns());
    const int row = ctx.row;
    // No cell was entered in this row, so there is nothing to format or merge.
    if (row >= table->rows())
        return;
    for (int c = 0; c < columns; ++c) {
        QTextTableCell cell = table->cellAt(row, c);
        // A position covered by a merged cell yields that cell, with its own row and column; the
        // check keeps its format from being overwritten.
        if (cell.isValid() && cell.row() == row && cell.column() == c)
            cell.setFormat(cellFormat(def.cells[static_cast<std::size_t>(c)], def, c, defined));
    }
    // The first row to define a column sets its width; later rows only add widths for columns
    // beyond those.
    if (ctx.widthColumns < columns) {
        QTextTableFormat format = table->format();
        QList<QTextLength> widths = format.columnWidthConstraints();
        widths.resize(table->columns(), QTextLength());
        for (int c = ctx.widthColumns; c < columns; ++c) {
            // Definitions store right edges, so a width is the distance from the previous edge:
            // left 0 with edges 2000 and 5000 gives 2000 and 3000 twips. Edges that don't increase
            // leave the column's width variable.
            const int leftEdge = c == 0 ? def.left : def.cells[static_cast<std::size_t>(c - 1)].right;
            const int width = def.cells[static_cast<std::size_t>(c)].right - leftEdge;
            widths[c] = width > 0 ? QTextLength(QTextLength::FixedLength, width / kTwipsPerPixel) : QTextLength();
        }
        format.setColumnWidthConstraints(widths);
        table->setFormat(format);
        ctx.widthColumns = columns;
    }
    // Merging comes last, since covered cells can no longer be reached at their own position to be
    // formatted.
    mergeDefinedCells(
        ctx, def, row, columns, [table](int r, int c, int rows, int cols) { table->mergeCells(r, c, rows, cols); });
}

// applyRowDef() of a table that is text only: its columns and merged cells.
void Reader::applyTextRowDef(TableCtx &ctx, const RowDef &def)
{
    TextGrid &grid = ctx.text;
    const int defined = static_cast<int>(def.cells.size());
    // Columns and their merge state grow before the merge step, which indexes both by column.
    // Borders, shading and widths are not applied to text.
    if (defined > grid.columns) {
        grid.columns = defined;
        ctx.verticalStart.resize(static_cast<std::size_t>(defined), -1);
    }
    const int columns = std::min(defined, grid.columns);
    const int row = ctx.row;
    if (row >= grid.rows())
        return;
    mergeDefinedCells(
        ctx, def, row, columns, [&grid](int r, int c, int rows, int cols) { grid.merge(r, c, rows, cols); });
}

} // namespace RtfPrivate
