// A read-only text browser whose links a screen reader knows: each link is
// an accessible child of the browser (role Link, with the hyperlink
// interface and a press action), and each move of the keyboard onto a link
// (Tab, Shift+Tab) is announced as the focus. The browser's own text stays
// readable through the text interface.
#pragma once

#include <QList>
#include <QString>
#include <QTextBrowser>

namespace platform {

class LinkBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit LinkBrowser(QWidget* parent = nullptr);

    struct Link {
        int start = 0;  // document positions, end excluded
        int end = 0;
        QString href;
        QString text;
    };
    // The document's links in reading order.
    QList<Link> links() const;
    // The link the keyboard is on (the cursor selects it whole), or -1.
    int focusedLink() const;

private:
    void announceLink();
};

}  // namespace platform
