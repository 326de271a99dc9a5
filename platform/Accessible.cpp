/*
 * Gives screen readers accessible interfaces for the program's own widgets: a Grid is shown as a
 * table, a LinkBrowser as read-only text whose links are children, and any other widget given a
 * role by setAccessibleRole as a plain widget of that role. installAccessibility registers the
 * factory that makes these interfaces. Cells and links are not objects of their own, so they are
 * Leaf interfaces made on demand. Children registers them, keeps them while the grid shape or the
 * browser's document stays the same, and deletes them when it changes.
 */
#include "platform/Accessible.h"

#include "platform/FocusStyle.h"
#include "platform/Grid.h"
#include "platform/LinkBrowser.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QWindow>

#include <algorithm>
#include <map>

namespace platform {

namespace {

// Property name under which setAccessibleRole stores a role; factory reads it only for widgets
// that are neither a Grid nor a LinkBrowser.
const char* const kRole = "platform_accessibleRole";

// Interfaces made here and owned by a parent interface: registered, so a
// screen reader can hold them by id, and deleted with it.
class Children {
public:
    // The registered interfaces are deleted with their owner, so none outlives the parent
    // interface.
    ~Children() { forget(); }
    template <class Make>
    QAccessibleInterface* get(int index, Make make) const {
        if (auto it = ids_.find(index); it != ids_.end())
            return QAccessible::accessibleInterface(it->second);
        QAccessibleInterface* made = make();
        ids_[index] = QAccessible::registerAccessibleInterface(made);
        return made;
    }
    // Deletes every registered interface and empties the map, so the next get for any index makes
    // a new one. It is const because the const child() methods call it when the shape or document
    // changes.
    void forget() const {
        for (const auto& [index, id] : ids_) QAccessible::deleteAccessibleInterface(id);
        ids_.clear();
    }

private:
    // Mutable so the const accessors can fill and reset the cache.
    mutable std::map<int, QAccessible::Id> ids_;
};

// A piece of a widget that is no object of its own (a cell, a link): a leaf,
// whose parent is its widget's interface.
class Leaf : public QAccessibleInterface {
public:
    // owner_ is a QPointer, so it becomes null when the widget is destroyed; window and parent
    // then return null instead of touching a dead widget.
    explicit Leaf(QWidget* owner) : owner_(owner) {}

    // A leaf has no QObject behind it; it has only its owner widget.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return owner_ ? owner_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return owner_ ? QAccessible::queryAccessibleInterface(owner_) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}

private:
    QPointer<QWidget> owner_;
};

// ---- Grid: a table whose fixed row and column are its headers ---------------
//
// Its children are all its cells, row by row, the fixed ones included (the
// toolkit's own focus events count them so, the grid's header views being
// hidden): child r * cols + c is cell (r, c). The table proper holds the
// value cells; row 0 gives their column headers, column 0 their row headers.

class GridCell : public Leaf, public QAccessibleTableCellInterface {
public:
    // row and col are grid coordinates that count the fixed header row and column as 0.
    GridCell(Grid* grid, int row, int col) : Leaf(grid), grid_(grid), row_(row), col_(col) {}

    // A cell stays valid only while its grid exists and its coordinates fit the grid's current
    // shape.
    bool isValid() const override { return grid_ && row_ < grid_->rows() && col_ < grid_->cols(); }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? grid_->cellText(row_, col_) : QString();
    }
    // The item rectangle is in viewport coordinates and is mapped to screen coordinates. A hidden
    // grid or an invalid cell gives an empty rectangle.
    QRect rect() const override {
        if (!isValid() || !grid_->isVisible()) return {};
        const QRect r = grid_->visualItemRect(grid_->item(row_, col_));
        return QRect(grid_->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    // Row 0 is tested first, so the corner cell (0, 0) counts as a column header.
    QAccessible::Role role() const override {
        if (row_ == 0) return QAccessible::ColumnHeader;
        return col_ == 0 ? QAccessible::RowHeader : QAccessible::Cell;
    }
    // Only value cells are focusable. A cell is focused when the grid has focus and its current
    // row and column are this cell's.
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) return s;
        s.invisible = !grid_->isVisible();
        s.readOnly = true;
        if (role() == QAccessible::Cell) {
            s.focusable = true;
            s.focused = grid_->hasFocus() && grid_->row() == row_ && grid_->col() == col_;
        }
        return s;
    }
    // Header cells do not expose the table cell interface, so they are not reported as cells of
    // the table proper.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableCellInterface && role() == QAccessible::Cell)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override { return false; }
    // Children run row by row, so child col_ is header cell (0, col_) and child row_ * cols is
    // header cell (row_, 0). With 4 columns, cell (2, 3) gets column header child 3 and row header
    // child 8.
    QList<QAccessibleInterface*> columnHeaderCells() const override { return header(col_); }
    QList<QAccessibleInterface*> rowHeaderCells() const override {
        return header(grid_ ? row_ * grid_->cols() : -1);
    }
    // The table proper leaves out the fixed row and column, so grid cell (2, 3) is table cell (1,
    // 2).
    int columnIndex() const override { return col_ - 1; }
    int rowIndex() const override { return row_ - 1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    // Returns the parent table's child at index as a one-element list. With no parent or a
    // negative index the list is empty.
    QList<QAccessibleInterface*> header(int index) const {
        QAccessibleInterface* t = parent();
        QAccessibleInterface* h = t && index >= 0 ? t->child(index) : nullptr;
        return h ? QList<QAccessibleInterface*>{h} : QList<QAccessibleInterface*>{};
    }

    QPointer<Grid> grid_;
    int row_;
    int col_;
};

// The grid's table interface: its children are every cell, and the table proper leaves out the
// fixed row and column.
class GridTable : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridTable(Grid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // Every cell counts, the fixed ones included: 3 rows by 4 columns give 12 children.
    int childCount() const override { return grid()->rows() * grid()->cols(); }
    // Index to cell is row-major: with 4 columns, index 9 is cell (2, 1). The mapping depends on
    // the column count, so a change of shape drops every cached cell before a new one is made.
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        const QSize shape(grid()->rows(), grid()->cols());
        if (shape != shape_) {  // cells of another shape are other cells
            cells_.forget();
            shape_ = shape;
        }
        const int cols = grid()->cols();
        return cells_.get(index, [&] { return new GridCell(grid(), index / cols, index % cols); });
    }
    // Searches by pointer through child(), which makes and registers any cell not yet made, so
    // this can cost one interface per cell.
    int indexOfChild(const QAccessibleInterface* c) const override {
        if (!c || c->parent() != this) return -1;
        for (int i = 0; i < childCount(); ++i)
            if (child(i) == c) return i;
        return -1;
    }
    // The screen point is mapped to the viewport and then to a model index, which is turned into
    // the row-major child index.
    QAccessibleInterface* childAt(int x, int y) const override {
        const QModelIndex i = grid()->indexAt(grid()->viewport()->mapFromGlobal(QPoint(x, y)));
        return i.isValid() ? child(i.row() * grid()->cols() + i.column()) : nullptr;
    }
    // Returns a focus child only when the grid has focus and its current cell is a value cell (row
    // and column at least 1).
    QAccessibleInterface* focusChild() const override {
        const Grid* g = grid();
        if (!g->hasFocus() || g->row() < 1 || g->col() < 1) return nullptr;
        return child(g->row() * g->cols() + g->col());
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // Table coordinates are shifted past the fixed row and column: with 4 columns, cellAt(0, 0) is
    // child 5, grid cell (1, 1).
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) return nullptr;
        return child((row + 1) * grid()->cols() + column + 1);
    }
    // The fixed column is not counted. max keeps an empty grid at 0 rather than -1.
    int columnCount() const override { return std::max(grid()->cols() - 1, 0); }
    int rowCount() const override { return std::max(grid()->rows() - 1, 0); }
    // Descriptions are the texts of the header cells, in the fixed row and fixed column.
    QString columnDescription(int column) const override { return grid()->cellText(0, column + 1); }
    QString rowDescription(int row) const override { return grid()->cellText(row + 1, 0); }
    // The grid selects nothing: its current cell is the focus.
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // A model change can move any cell, so every cached cell interface is deleted.
    void modelChange(QAccessibleTableModelChangeEvent*) override { cells_.forget(); }

private:
    // widget() is the Grid given to the constructor.
    Grid* grid() const { return static_cast<Grid*>(widget()); }

    Children cells_;
    // The shape the cached cells were made for. The default QSize (-1, -1) matches no grid, so the
    // first child() call records the real shape.
    mutable QSize shape_;
};

// ---- LinkBrowser: its text, and its links as children -----------------------

class BrowserLink : public Leaf,
                    public QAccessibleHyperlinkInterface,
                    public QAccessibleActionInterface {
public:
    // index is the link's position in the browser's list, which state() compares with the
    // browser's focused link.
    BrowserLink(LinkBrowser* browser, const LinkBrowser::Link& link, int index)
        : Leaf(browser), browser_(browser), link_(link), index_(index) {}

    // A link stays valid only while its browser exists.
    bool isValid() const override { return bool(browser_); }
    QString text(QAccessible::Text t) const override {
        switch (t) {
        // The name is the link text with its white space collapsed; the value is its target.
        case QAccessible::Name: return link_.text.simplified();
        case QAccessible::Value: return link_.href;
        default: return {};
        }
    }
    // The rectangle starts at the cursor rectangle of the link's first position. When the end lies
    // on the same line, the right edge is moved to the end's left, so the rectangle covers the
    // text. A link that wraps keeps only the start rectangle.
    QRect rect() const override {
        if (!browser_ || !browser_->isVisible()) return {};
        QTextCursor c(browser_->document());
        c.setPosition(link_.start);
        QRect r = browser_->cursorRect(c);
        c.setPosition(link_.end);
        const QRect fin = browser_->cursorRect(c);
        if (fin.top() == r.top()) r.setRight(fin.left());  // on one line
        return QRect(browser_->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::Link; }
    // A link is focused when the browser has focus and its focused link is this one.
    QAccessible::State state() const override {
        QAccessible::State s;
        s.focusable = true;
        s.linked = true;
        s.focused = browser_ && browser_->hasFocus() && browser_->focusedLink() == index_;
        s.invisible = !browser_ || !browser_->isVisible();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::HyperlinkInterface)
            return static_cast<QAccessibleHyperlinkInterface*>(this);
        if (t == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // The anchor text is the same collapsed text as the name.
    QString anchor() const override { return text(QAccessible::Name); }
    QString anchorTarget() const override { return link_.href; }
    int startIndex() const override { return link_.start; }
    int endIndex() const override { return link_.end; }

    // The press action is the only action offered.
    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    // As the keyboard follows a link: onto it, then Return.
    void doAction(const QString& name) override {
        // The link's range becomes the browser's selection before Return is sent. sendEvent
        // delivers the key press at once, so the browser handles it with that cursor.
        if (!browser_ || name != pressAction()) return;
        QTextCursor c(browser_->document());
        c.setPosition(link_.start);
        c.setPosition(link_.end, QTextCursor::KeepAnchor);
        browser_->setTextCursor(c);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(browser_, &press);
    }

private:
    QPointer<LinkBrowser> browser_;
    LinkBrowser::Link link_;
    int index_;
};

// The browser's text as a plain string: paragraph and line ends as new lines.
QString plain(QString text) {
    // QTextCursor::selectedText puts these separators where the text has block and line breaks;
    // they become plain new lines here.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

class BrowserInterface : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    // The browser's text interface: its text is read-only, and its links are children listed
    // before its own child widgets.
    explicit BrowserInterface(LinkBrowser* browser)
        : QAccessibleWidget(browser, QAccessible::StaticText) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    // The Value text is the browser's whole plain text. An empty Name falls back to the document's
    // title.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return browser()->toPlainText();
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty())
            s = browser()->document()->metaInformation(QTextDocument::DocumentTitle);
        return s;
    }
    // The widget's state is kept, and the text is marked read-only, multi-line and selectable.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    // The links first, then the browser's own children (its scroll bars).
    int childCount() const override { return int(links().size()) + QAccessibleWidget::childCount(); }
    // Indexes below the link count are links, made once and cached. Higher indexes are the
    // widget's own children: with 3 links, index 4 is widget child 1.
    QAccessibleInterface* child(int index) const override {
        const QList<LinkBrowser::Link>& l = links();
        if (index < 0) return nullptr;
        if (index < l.size())
            return links_.get(index, [&] {
                return new BrowserLink(browser(), l[index], index);
            });
        return QAccessibleWidget::child(index - int(l.size()));
    }
    // Links are searched first; a widget child's own index is moved past the n links.
    int indexOfChild(const QAccessibleInterface* c) const override {
        const int n = int(links().size());
        for (int i = 0; i < n; ++i)
            if (child(i) == c) return i;
        const int own = QAccessibleWidget::indexOfChild(c);
        return own < 0 ? -1 : own + n;
    }
    // The focused link is reported only while the browser has focus; otherwise the widget's
    // default focus child is returned.
    QAccessibleInterface* focusChild() const override {
        const int i = browser()->hasFocus() ? browser()->focusedLink() : -1;
        return i >= 0 ? child(i) : QAccessibleWidget::focusChild();
    }

    // Text.
    void selection(int index, int* start, int* end) const override {
        // Only selection 0 exists. Without a selection, start and end are both 0.
        const QTextCursor c = browser()->textCursor();
        *start = *end = 0;
        if (index == 0 && c.hasSelection()) {
            *start = c.selectionStart();
            *end = c.selectionEnd();
        }
    }
    int selectionCount() const override { return browser()->textCursor().hasSelection() ? 1 : 0; }
    // The browser has a single selection, so adding one replaces it.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override {
        QTextCursor c = browser()->textCursor();
        c.clearSelection();
        browser()->setTextCursor(c);
    }
    void setSelection(int, int start, int end) override {
        // The anchor is set at the clamped start and the position at the clamped end, so an end
        // before the start gives a backward selection.
        QTextCursor c = cursorAt(start);
        c.setPosition(clamp(end), QTextCursor::KeepAnchor);
        browser()->setTextCursor(c);
    }
    int cursorPosition() const override { return browser()->textCursor().position(); }
    void setCursorPosition(int position) override { browser()->setTextCursor(cursorAt(position)); }
    // The range is clamped at both ends, and block breaks are returned as new lines.
    QString text(int start, int end) const override {
        QTextCursor c = cursorAt(start);
        c.setPosition(clamp(end), QTextCursor::KeepAnchor);
        return plain(c.selectedText());
    }
    // QTextDocument::characterCount includes the final paragraph separator, which is not part of
    // the text.
    int characterCount() const override { return browser()->document()->characterCount() - 1; }
    // A cursor rectangle is only a caret wide, so its width is set to the advance of the character
    // at offset in the cursor's format font.
    QRect characterRect(int offset) const override {
        const QTextCursor c = cursorAt(offset);
        QRect r = browser()->cursorRect(c);
        const QString ch = text(offset, offset + 1);
        r.setWidth(QFontMetrics(c.charFormat().font()).horizontalAdvance(ch));
        return QRect(browser()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return browser()->cursorForPosition(browser()->viewport()->mapFromGlobal(point)).position();
    }
    // The cursor goes to the end first and then to the start, so the start is made visible last.
    // The cursor is left at the start with no selection.
    void scrollToSubstring(int start, int end) override {
        QTextCursor c = cursorAt(end);
        browser()->setTextCursor(c);
        browser()->ensureCursorVisible();
        c.setPosition(clamp(start));
        browser()->setTextCursor(c);
        browser()->ensureCursorVisible();
    }
    // No attributes are reported; the range given back is the single character at offset, cut at
    // the end of the text.
    QString attributes(int offset, int* start, int* end) const override {
        *start = offset;
        *end = std::min(offset + 1, characterCount());
        return {};
    }

private:
    LinkBrowser* browser() const { return static_cast<LinkBrowser*>(widget()); }
    // Keeps positions between 0 and characterCount: with 10 characters, -3 gives 0 and 15 gives
    // 10.
    int clamp(int position) const { return std::clamp(position, 0, characterCount()); }
    QTextCursor cursorAt(int position) const {
        QTextCursor c(browser()->document());
        c.setPosition(clamp(position));
        return c;
    }
    // The links of the page on show; a new page makes new links.
    const QList<LinkBrowser::Link>& links() const {
        // The list is reloaded when the document object or its revision changes. Cached link
        // interfaces hold copies of the old links and their indexes, so all of them are deleted
        // first.
        const QTextDocument* d = browser()->document();
        if (d != document_ || d->revision() != revision_) {
            links_.forget();
            list_ = browser()->links();
            document_ = d;
            revision_ = d->revision();
        }
        return list_;
    }

    Children links_;
    mutable QList<LinkBrowser::Link> list_;
    mutable const QTextDocument* document_ = nullptr;
    // A null document and revision -1 match no document, so the first call always loads the list.
    mutable int revision_ = -1;
};

// Qt calls the factory with class names. A Grid or a LinkBrowser gets its own interface; any other
// widget gets a plain interface only when it has a role property. Null leaves the object to Qt's
// other factories.
QAccessibleInterface* factory(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("platform::Grid"))
        return new GridTable(static_cast<Grid*>(widget));
    if (className == QLatin1String("platform::LinkBrowser"))
        return new BrowserInterface(static_cast<LinkBrowser*>(widget));
    const QVariant role = object->property(kRole);
    if (role.isValid()) return new QAccessibleWidget(widget, QAccessible::Role(role.toInt()));
    return nullptr;
}

}  // namespace

// The static flag makes repeated calls do nothing, so the factory is installed once. The
// application style is replaced by a FocusStyle made from the current style's name.
void installAccessibility() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(factory);
    QApplication::setStyle(new FocusStyle(QApplication::style()->name()));
}

// The role is stored as an int, and factory reads it only when it makes the widget's interface. Qt
// keeps an interface once made, so the role should be set before the widget's interface is first
// asked for.
void setAccessibleRole(QWidget* window, QAccessible::Role role) {
    window->setProperty(kRole, int(role));
}

}  // namespace platform
