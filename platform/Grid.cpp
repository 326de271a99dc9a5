/*
 * Wraps QTableWidget and keeps its own current cell in row_ and col_, with the view's current
 * index as a mirror. Moves made by code (setRow, setCol, setRows, setCols) update row_ and col_
 * first; showCurrent then pushes them to the view with syncing_ set, so onViewCurrentChanged
 * ignores the echo. Moves made by the user arrive through currentCellChanged, update row_ and
 * col_, and raise enterCell. Items are created by fillItems for each new cell, and
 * CurrentCellDelegate draws the current-cell frame because the grid has no selection.
 */
#include "platform/Grid.h"

#include "platform/Contrast.h"
#include "platform/FocusStyle.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOption>
#include <QStyledItemDelegate>

#include <algorithm>

namespace platform {

namespace {

// The current cell's frame stands out from the cell under any palette: in
// the cell's text colour, or black or white where that one would not.
QColor frameColour(const QStyleOptionViewItem& option, const QModelIndex& index) {
    constexpr double kVisible = 3.0;
    auto colour = [&index](int role, const QColor& otherwise) {
        const QBrush brush = index.data(role).value<QBrush>();
        // An item without its own brush falls back to the palette colour passed in.
        return brush.style() == Qt::NoBrush ? otherwise : brush.color();
    };
    const QColor cell = colour(Qt::BackgroundRole, option.palette.color(QPalette::Base));
    const QColor text = colour(Qt::ForegroundRole, option.palette.color(QPalette::Text));
    return contrast(text, cell) >= kVisible ? text : blackOrWhite(cell);
}

// Draws a frame inside the current cell, with or without the focus: the
// grid has no selection, so this frame is what shows the cell on show.
class CurrentCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        // Clears the focus state so the base delegate draws no focus rectangle of its own in the
        // cell.
        opt.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, opt, index);
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        // The frame goes only on the view's current index; a header row or column never has it,
        // because showCurrent clears the index there.
        if (!view || view->currentIndex() != index) return;
        painter->save();
        QPen pen(frameColour(option, index), kCurrentCellFrame);
        pen.setJoinStyle(Qt::MiterJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        const int half = kCurrentCellFrame / 2;
        painter->drawRect(option.rect.adjusted(half, half, -half, -half));
        painter->restore();
    }
};

}  // namespace

Grid::Grid(QWidget* parent) : QTableWidget(parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // A minimum section size of 1 lets setRowHeightAll and setColWidth apply very small sizes.
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setMinimumSectionSize(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    // With this off, Tab moves focus out of the grid instead of from cell to cell.
    setTabKeyNavigation(false);
    setItemDelegate(new CurrentCellDelegate(this));
    // Starts at 2x2, the smallest size that holds one value cell besides the headers.
    setRows(2);
    setCols(2);
    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int row, int col, int, int) { onViewCurrentChanged(row, col); });
}

void Grid::setRows(int rows) {
    // Zero or negative counts become 1, so the header row always exists.
    rows = std::max(rows, 1);
    // syncing_ and the blocker together keep the resize from raising currentCellChanged or
    // enterCell.
    syncing_ = true;
    {
        const QSignalBlocker blocker(this);
        setRowCount(rows);
        // Applies the height to rows as they are added, but only after setRowHeightAll has set
        // rowHeight_ above its -1 start.
        if (rowHeight_ > 0)
            for (int r = 0; r < rows; ++r) setRowHeight(r, rowHeight_);
        // Clamps the row, for example row_ 5 with 3 rows becomes 2; it can reach header row 0, and
        // showCurrent then clears the view's current index.
        row_ = std::min(row_, rows - 1);
        fillItems();
        showCurrent();
    }
    syncing_ = false;
}

void Grid::setCols(int cols) {
    cols = std::max(cols, 1);
    syncing_ = true;
    {
        const QSignalBlocker blocker(this);
        setColumnCount(cols);
        col_ = std::min(col_, cols - 1);
        fillItems();
        showCurrent();
    }
    syncing_ = false;
}

void Grid::setRowHeightAll(int pixels) {
    rowHeight_ = pixels;
    // The default section size also covers rows added later.
    verticalHeader()->setDefaultSectionSize(pixels);
    for (int r = 0; r < rowCount(); ++r) setRowHeight(r, pixels);
}

void Grid::setColWidth(int col, int pixels) { setColumnWidth(col, pixels); }

QTableWidgetItem* Grid::cell(int row, int col) {
    // Out-of-range coordinates return null, so the setters ignore them.
    if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount()) return nullptr;
    return item(row, col);
}

void Grid::fillItems() {
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            // Existing items are kept, so texts and colours survive a resize.
            if (item(r, c)) continue;
            auto* it = new QTableWidgetItem;
            it->setTextAlignment(Qt::AlignCenter);
            if (r == 0 || c == 0) {
                // Fixed cells: never current by the user, drawn as headers.
                it->setFlags(Qt::NoItemFlags);
                it->setBackground(palette().button());
                it->setForeground(palette().buttonText());
            } else {
                // Enabled but neither editable nor selectable, which matches the NoEditTriggers
                // and NoSelection set in the constructor.
                it->setFlags(Qt::ItemIsEnabled);
            }
            setItem(r, c, it);
        }
    }
}

void Grid::setCellText(int row, int col, const QString& text) {
    if (QTableWidgetItem* it = cell(row, col)) it->setText(text);
}

QString Grid::cellText(int row, int col) const {
    const QTableWidgetItem* it = item(row, col);
    return it ? it->text() : QString();
}

void Grid::setCellBackground(int row, int col, const QColor& colour) {
    if (QTableWidgetItem* it = cell(row, col)) {
        it->setBackground(colour);
        // qGray weights r, g and b as 11, 16 and 5 over 32; yellow (255,255,0) gives 215, so its
        // text is black.
        it->setForeground(QColor(qGray(colour.rgb()) >= 128 ? Qt::black : Qt::white));
    }
}

QColor Grid::cellBackground(int row, int col) const {
    const QTableWidgetItem* it = item(row, col);
    if (!it || it->background().style() == Qt::NoBrush) return palette().color(QPalette::Base);
    return it->background().color();
}

void Grid::showCurrent() {
    // The flag is saved and restored because setRows and setCols call this while syncing_ is
    // already true.
    const bool wasSyncing = syncing_;
    syncing_ = true;
    // Only value cells are pushed to the view; a header or out-of-range cell clears its current
    // index, so setRow(0) leaves no cell shown as current.
    if (row_ >= 1 && col_ >= 1 && row_ < rowCount() && col_ < columnCount())
        setCurrentCell(row_, col_);
    else
        setCurrentIndex(QModelIndex());
    syncing_ = wasSyncing;
}

void Grid::setRow(int row) {
    // Out-of-range values are ignored and raise no signal.
    if (row < 0 || row >= rowCount()) return;
    row_ = row;
    showCurrent();
    emit enterCell();
}

void Grid::setCol(int col) {
    if (col < 0 || col >= columnCount()) return;
    col_ = col;
    showCurrent();
    emit enterCell();
}

void Grid::onViewCurrentChanged(int row, int col) {
    // The view reports -1 when its current index is cleared, and that must not overwrite row_ or
    // col_.
    if (syncing_ || row < 0 || col < 0) return;
    // A repeated report of the same cell raises no second enterCell.
    if (row == row_ && col == col_) return;
    row_ = row;
    col_ = col;
    emit enterCell();
}

// While it holds the focus the grid shows the style's focus mark around its
// cells; the current cell keeps its frame either way.
void Grid::paintEvent(QPaintEvent* event) {
    QTableWidget::paintEvent(event);
    if (!hasFocus()) return;
    QPainter p(viewport());
    // Paints on the viewport after the cells, against the Base colour.
    drawFocusFrame(p, *this, viewport()->rect(), palette().color(QPalette::Base));
}

void Grid::focusInEvent(QFocusEvent* event) {
    QTableWidget::focusInEvent(event);
    // Focus changes repaint the viewport so the mark appears or disappears.
    viewport()->update();
}

void Grid::focusOutEvent(QFocusEvent* event) {
    QTableWidget::focusOutEvent(event);
    viewport()->update();
}

void Grid::mouseReleaseEvent(QMouseEvent* event) {
    QTableWidget::mouseReleaseEvent(event);
    // Runs after the base handler, so any move of the current cell has already raised enterCell.
    if (event->button() == Qt::LeftButton) emit gridClicked();
}

}  // namespace platform
