// Labels naming their controls for a screen reader.
#include "platform/Contrast.h"
#include "platform/Controls.h"
#include "platform/LinkBrowser.h"
#include "../common/lector.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTextCursor>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

namespace {

// The text a label shows, as read: no markup, no access-key "&", blanks
// simplified; rich text only where the label takes it as such.
TEST(Labels, ReadableTextIsWhatTheLabelShows) {
    const struct {
        const char* texto;
        Qt::TextFormat formato;
        const char* leido;
    } casos[] = {
        {"Recubrimiento", Qt::AutoText, "Recubrimiento"},
        {"f<sub>ck</sub>", Qt::AutoText, "fck"},
        {"<b>M<sub>u,cr</sub></b>", Qt::AutoText, "Mu,cr"},
        {"<b>K<sub>m</sub></b>&nbsp;&nbsp;Factor", Qt::AutoText, "Km Factor"},
        {"<i>x</i>", Qt::PlainText, "<i>x</i>"},
        {"&Ancho", Qt::AutoText, "Ancho"},
        {"Sal&ir && volver", Qt::PlainText, "Salir & volver"},
        {"Final&", Qt::AutoText, "Final"},
        {"número de  capas\n dispuestas ", Qt::AutoText, "número de capas dispuestas"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        QLabel l(QString::fromUtf8(c.texto));
        l.setTextFormat(c.formato);
        EXPECT_EQ(platform::readableText(l).toStdString(), c.leido);
    }
}

// One control: the label is its buddy and names it. Several: each takes
// its part of the label, or the whole text when the parts do not match.
TEST(Labels, NameTheirControls) {
    QWidget ventana;
    auto* una = new QLabel(QStringLiteral("f<sub>yk</sub>"), &ventana);
    auto* campo = new QLineEdit(&ventana);
    platform::nameByLabel(una, campo);
    EXPECT_EQ(una->buddy(), campo);
    EXPECT_EQ(Nombre_Leido(campo), "fyk");

    const struct {
        const char* rotulo;
        int campos;
        std::vector<const char*> nombres;
    } filas[] = {
        {"Ancho - Ancho alma", 2, {"Ancho", "Ancho alma"}},
        {"Canto - Canto ala - Otro", 2, {"Canto - Canto ala - Otro", "Canto - Canto ala - Otro"}},
        {"Ancho - Ancho alma", 1, {"Ancho - Ancho alma"}},
    };
    for (const auto& f : filas) {
        SCOPED_TRACE(f.rotulo);
        auto* l = new QLabel(QString::fromUtf8(f.rotulo), &ventana);
        std::vector<QWidget*> campos;
        for (int i = 0; i < f.campos; ++i) campos.push_back(new QLineEdit(&ventana));
        platform::nameByLabel(l, campos);
        for (int i = 0; i < f.campos; ++i)
            EXPECT_EQ(Nombre_Leido(campos[size_t(i)]).toStdString(), f.nombres[size_t(i)]) << i;
    }
}

// The links of a page in reading order, each whole also when written in two
// styles; a named anchor (where a topic starts) is no link. The keyboard is
// on a link only while the cursor selects all of it.
TEST(LinkBrowser, FindsEachLinkWholeAndTheOneTheKeyboardIsOn) {
    platform::LinkBrowser b;
    b.setHtml(QStringLiteral("<a name=\"tema1\">Tema</a> ver <a href=\"#a\">uno <b>dos</b></a> y "
                             "<a href=\"#b\">tres</a>"));
    const QList<platform::LinkBrowser::Link> l = b.links();
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].href, "#a");
    EXPECT_EQ(l[0].text, "uno dos");
    EXPECT_EQ(l[0].end - l[0].start, 7);
    EXPECT_EQ(l[1].href, "#b");
    EXPECT_EQ(l[1].text, "tres");

    QTextCursor c(b.document());
    c.setPosition(l[1].start);
    c.setPosition(l[1].end, QTextCursor::KeepAnchor);
    b.setTextCursor(c);
    EXPECT_EQ(b.focusedLink(), 1);
    c.setPosition(l[1].end - 1, QTextCursor::KeepAnchor);
    b.setTextCursor(c);
    EXPECT_EQ(b.focusedLink(), -1);
}

// A button's picture on a face black stands out from stays as drawn; on a
// dark face each of its colours is lightened until it reads at 4.5:1, also
// where the button's text colour would not reach that.
TEST(PictureButton, PictureIsLightenedOnADarkFaceOnly) {
    QImage dibujo(3, 1, QImage::Format_ARGB32);
    dibujo.fill(Qt::transparent);
    dibujo.setPixelColor(0, 0, Qt::black);
    dibujo.setPixelColor(1, 0, QColor(0, 0, 160));
    const struct {
        const char* caso;
        QColor cara;
        QColor tinta;
    } casos[] = {
        {"light", QColor(239, 239, 239), Qt::black},
        {"dark, light text", QColor(53, 53, 53), QColor(230, 230, 230)},
        {"dark, dim text", QColor(53, 53, 53), QColor(90, 90, 90)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QImage img = platform::pictureForFace(dibujo, c.cara, c.tinta);
        if (platform::contrast(Qt::black, c.cara) >= 3.0) {
            EXPECT_EQ(img, dibujo);
            continue;
        }
        for (int x = 0; x < 2; ++x)
            EXPECT_GE(platform::contrast(img.pixelColor(x, 0), c.cara), 4.5) << x;
        EXPECT_EQ(img.pixelColor(2, 0).alpha(), 0);
    }
}

}  // namespace
