/*
 * Finds the document's links by walking its text fragments, and reports the link the keyboard
 * selects to accessibility as a focus event on that link's child index.
 */
#include "platform/LinkBrowser.h"

#include <QAccessible>
#include <QTextBlock>
#include <QTextDocument>

namespace platform {

LinkBrowser::LinkBrowser(QWidget* parent) : QTextBrowser(parent) {
    connect(this, &QTextEdit::cursorPositionChanged, this, &LinkBrowser::announceLink);
}

QList<LinkBrowser::Link> LinkBrowser::links() const {
    QList<Link> found;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat format = f.charFormat();
            // Anchors without an href, such as named targets, are not links.
            if (!f.isValid() || !format.isAnchor() || format.anchorHref().isEmpty()) continue;
            // A link written in two styles is two fragments of one link.
            if (!found.isEmpty() && found.back().end == f.position() &&
                found.back().href == format.anchorHref()) {
                found.back().end += f.length();
                found.back().text += f.text();
                continue;
            }
            found.append({f.position(), f.position() + f.length(), format.anchorHref(), f.text()});
        }
    }
    return found;
}

int LinkBrowser::focusedLink() const {
    const QTextCursor c = textCursor();
    // Keyboard link navigation selects the whole link, so with no selection no link can be
    // focused.
    if (!c.hasSelection()) return -1;
    const QList<Link> all = links();
    for (qsizetype i = 0; i < all.size(); ++i)
        if (all[i].start == c.selectionStart() && all[i].end == c.selectionEnd()) return int(i);
    return -1;
}

void LinkBrowser::announceLink() {
    // Skipped unless assistive technology is active and the browser holds the focus.
    if (!QAccessible::isActive() || !hasFocus()) return;
    const int i = focusedLink();
    if (i < 0) return;
    QAccessibleEvent event(this, QAccessible::Focus);
    // The child index is the link's position in links().
    event.setChild(i);
    QAccessible::updateAccessibility(&event);
}

}  // namespace platform
