// Services that tests answer: messages, file dialogs, modal windows, screen,
// launcher; and the small controls.
#include "platform/Busy.h"
#include "platform/CommandGate.h"
#include "platform/Controls.h"
#include "platform/FieldLeave.h"
#include "platform/FileDialogs.h"
#include "platform/Launcher.h"
#include "platform/MainWindow.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/Screen.h"
#include "tests/platform_fakes/Fakes.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A command runs at once when nothing is busy. Asked while a message is on
// show (or any busy scope), it waits, and runs from the event loop after the
// scope has ended, in the order asked, once per key; one whose context has
// gone is dropped.
TEST(CommandGate, CommandsWaitWhileBusyAndRunAfterwards) {
    // With nothing busy, runWhenIdle runs the command before returning and returns true.
    std::vector<std::string> ran;
    QObject frame;
    EXPECT_TRUE(platform::runWhenIdle(&frame, "a", [&] { ran.push_back("a"); }));
    EXPECT_EQ(ran, std::vector<std::string>{"a"});
    ran.clear();

    // The fake message service stays installed for the whole test, so the "close" command's
    // message is recorded rather than shown.
    platform::ScopedFakeMessages messages;
    {
        // busy() stays true for as long as this scope lives.
        platform::BusyScope handler;
        EXPECT_TRUE(platform::busy());
        EXPECT_FALSE(platform::runWhenIdle(&frame, "open", [&] { ran.push_back("open"); }));
        // A second request with the same context and key is dropped: "twice" never runs, and
        // "open" runs with its first body.
        EXPECT_FALSE(platform::runWhenIdle(&frame, "open", [&] { ran.push_back("twice"); }));
        auto gone = std::make_unique<QObject>();
        EXPECT_FALSE(platform::runWhenIdle(gone.get(), "x", [&] { ran.push_back("gone"); }));
        // The context dies before the queue runs, so "gone" must not run.
        gone.reset();
        EXPECT_FALSE(platform::runWhenIdle(&frame, "close", [&] {
            ran.push_back("close");
            // A command that shows a message makes the next one wait again.
            platform::showMessage("¿desea grabar?", platform::Icon::Question,
                                  platform::Buttons::YesNo);
        }));
        // "new" is queued after "close", so it must wait until the message shown by "close" has
        // ended.
        EXPECT_FALSE(platform::runWhenIdle(&frame, "new", [&] { ran.push_back("new"); }));
        // Running the event loop while still busy must not start anything.
        QCoreApplication::processEvents();  // a nested loop: nothing runs in it
        EXPECT_TRUE(ran.empty());
    }
    EXPECT_FALSE(platform::busy());
    // Leaving the scope only allows the queue to run; the commands are not run from the scope's
    // destructor.
    EXPECT_TRUE(ran.empty());  // not inside the handler that ended the scope
    // Several settle passes are needed because "close" makes the program busy again with its
    // message, which holds "new" back for a later pass.
    platform::settle();
    platform::settle();
    platform::settle();
    EXPECT_EQ(ran, (std::vector<std::string>{"open", "close", "new"}));
    // The dropped duplicate and the dead context's command leave nothing waiting.
    EXPECT_EQ(platform::waitingCommands(), 0);
    // Only "close" showed a message.
    EXPECT_EQ(messages.fake.shown.size(), 1u);
}

TEST(Messages, FakeRecordsAndAnswers) {
    platform::ScopedFakeMessages messages;
    // The fake answers from this queue in order.
    messages.fake.answers.push_back(platform::Answer::Yes);
    EXPECT_EQ(platform::showMessage("¿desea grabar?", platform::Icon::Question,
                                    platform::Buttons::YesNo),
              platform::Answer::Yes);
    // Once the queue is empty, the fake answered this yes/no question with No.
    EXPECT_EQ(platform::showMessage("otra", platform::Icon::Question, platform::Buttons::YesNo),
              platform::Answer::No);
    ASSERT_EQ(messages.fake.shown.size(), 2u);
    EXPECT_EQ(messages.fake.shown[0].icon, platform::Icon::Question);
    EXPECT_EQ(std::string(platform::kTitle), "KESTRAM - VORLANT\xC2\xAE");
}

// The real dialog, answered by cancelling it: a child of the parent set,
// centred on it, in the folder asked for, and no settings file left in the
// user's home folder.
TEST(FileDialogs, QtDialogOpensOnItsParentAndLeavesNoSettingsAtHome) {
    // HOME and XDG_CONFIG_HOME point into a temporary folder, so any settings file the real dialog
    // writes lands there and is caught by the check at the end.
    QTemporaryDir home, carpeta;
    ASSERT_TRUE(home.isValid() && carpeta.isValid());
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    QWidget marco;
    marco.setGeometry(100, 80, 700, 500);
    marco.show();
    // The dialog is expected to take this registered main window as its parent and centre on it.
    platform::setMainWindow(&marco);

    for (auto kind : {platform::FileRequest::Kind::Open, platform::FileRequest::Kind::Save}) {
        platform::FileRequest pide;
        pide.kind = kind;
        pide.filter = "Archivos VORLANT - Flexión|*.KRF";
        pide.folder = carpeta.path().toStdString();
        QWidget* padre = nullptr;
        QString directorio;
        QPoint centro;
        // A zero timer fires inside the dialog's own modal loop. It records the dialog's parent,
        // folder and centre, then rejects it, so ask returns nullopt.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d) return;
            padre = d->parentWidget();
            directorio = d->directory().absolutePath();
            centro = d->frameGeometry().center();
            d->reject();
        });
        platform::QtFileDialogService real;
        EXPECT_FALSE(real.ask(pide).has_value());
        EXPECT_EQ(padre, &marco);
        EXPECT_EQ(directorio, QDir(carpeta.path()).absolutePath());
        // The centres may differ by up to 4 pixels, measured as a Manhattan length.
        EXPECT_LE((centro - marco.frameGeometry().center()).manhattanLength(), 4);
    }
    // marco is destroyed at the end of the test, so it is unregistered first.
    platform::setMainWindow(nullptr);
    // Hidden entries are listed too, since a settings folder such as .config is hidden.
    const QStringList dejados =
        QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_TRUE(dejados.isEmpty()) << dejados.join(' ').toStdString();
}

TEST(FileDialogs, FakeIsScriptedAndRecordsRequests) {
    // Before a fake is installed, the fallback service from main answers, and it cancels.
    EXPECT_FALSE(platform::fileDialogs().ask({}).has_value());  // fallback cancels
    platform::ScopedFakeFileDialogs dialogs;
    dialogs.fake.answers.push_back("/tmp/caso.krf");
    dialogs.fake.answers.push_back(std::nullopt);
    platform::FileRequest save{platform::FileRequest::Kind::Save,
                               "Archivos VORLANT - Flexión|*.KRF", 1, "flexion.krf", true};
    EXPECT_EQ(platform::fileDialogs().ask(save), std::optional<std::string>("/tmp/caso.krf"));
    EXPECT_FALSE(platform::fileDialogs().ask(save).has_value());
    // Every request is recorded, including the cancelled ones and the one asked with an empty
    // queue, so three are recorded.
    EXPECT_FALSE(platform::fileDialogs().ask(save).has_value());  // queue empty: cancel
    ASSERT_EQ(dialogs.fake.asked.size(), 3u);
    EXPECT_EQ(dialogs.fake.asked[0].fileName, "flexion.krf");
    EXPECT_EQ(dialogs.fake.asked[0].kind, platform::FileRequest::Kind::Save);
}

TEST(FileDialogs, FiltersForQt) {
    using V = std::vector<std::string>;
    // "label|patterns" pairs become "label (patterns)", with ";" between patterns turned into a
    // space. An empty string gives no filters, and a lone label gets "(*)".
    EXPECT_EQ(platform::qtNameFilters("Archivos VORLANT - Flexión|*.KRF|Archivos VORLANT - "
                                      "Confinamiento|*.KRC|Archivos VORLANT|*.KRC;*.KRF"),
              (V{"Archivos VORLANT - Flexión (*.KRF)", "Archivos VORLANT - Confinamiento (*.KRC)",
                 "Archivos VORLANT (*.KRC *.KRF)"}));
    EXPECT_EQ(platform::qtNameFilters(""), V{});
    EXPECT_EQ(platform::qtNameFilters("Todo"), V{"Todo (*)"});
}

// A dialog with a validated field, as the design windows show modally.
struct Coef : QDialog {
    QLineEdit* field = new QLineEdit(this);
    QPushButton* ok = new QPushButton("Aceptar", this);
    QLineEdit* other = new QLineEdit(this);
    // The guard and the widgets are children of the dialog, so they are destroyed with it.
    platform::FieldGuard* guard = new platform::FieldGuard(this);
    int leaves = 0;
    Coef() {
        setObjectName("FM_COEF");
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(field);
        layout->addWidget(other);
        layout->addWidget(ok);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        // The check runs each time focus tries to leave the field. An empty field is refused,
        // which holds the focus and keeps the dialog from closing.
        guard->watch(field, [this] {
            ++leaves;
            return field->text().isEmpty() ? platform::LeaveResult::refused()
                                           : platform::LeaveResult::accepted();
        });
    }
};

TEST(Modal, ScriptGetsTheLiveDialogAndUnansweredDialogsClose) {
    platform::ScopedModalScript script;
    Coef first;
    bool hadFocus = false;
    // Each runModal takes the next step and calls it with the dialog already shown.
    script.push([&](QDialog& d) {
        EXPECT_EQ(&d, &first);
        EXPECT_TRUE(d.isVisible());
        first.field->setFocus();
        hadFocus = QApplication::focusWidget() == first.field;
        first.field->clear();
        QTest::mouseClick(first.ok, Qt::LeftButton);  // refused: held
        // settle lets the refusal take effect before visibility is checked.
        platform::settle();
        EXPECT_TRUE(d.isVisible());
        first.field->setText("1,5");
        QTest::mouseClick(first.ok, Qt::LeftButton);
    });
    EXPECT_EQ(platform::runModal(first), QDialog::Accepted);
    EXPECT_TRUE(hadFocus);
    // Two leave checks ran: the refused one and the accepted one.
    EXPECT_EQ(first.leaves, 2);

    Coef second;  // no step left: closed at once, never hangs
    EXPECT_EQ(platform::runModal(second), QDialog::Rejected);
    // The script records the object name of every dialog run, including those closed for want of a
    // step.
    EXPECT_EQ(script.shown, (std::vector<QString>{"FM_COEF", "FM_COEF"}));
}

TEST(Screen, InjectedSizeAndRestore) {
    const QSize real = platform::screenSize();
    EXPECT_FALSE(real.isEmpty());
    {
        // The override lasts only for this scope; afterwards the real size is reported again.
        platform::ScopedScreenSize small(QSize(640, 480));
        EXPECT_EQ(platform::screenSize(), QSize(640, 480));
    }
    EXPECT_EQ(platform::screenSize(), real);
}

// Nothing answers in place of a service the program has not installed.
TEST(ServicesDeathTest, AServiceAskedBeforeItIsInstalledStopsTheProgram) {
    // The threadsafe style re-runs the test binary for each death statement instead of forking
    // this process. The services cleared inside each block are therefore gone only in that child
    // process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each block uninstalls one service and then uses it. The child must stop with a message
    // naming that service.
    EXPECT_DEATH(
        {
            platform::setMessages(nullptr);
            platform::showMessage("hola", platform::Icon::Information);
        },
        "the message service was used before it was installed");
    EXPECT_DEATH(
        {
            platform::setFileDialogs(nullptr);
            (void)platform::fileDialogs().ask({});
        },
        "the file dialog service was used before");
    EXPECT_DEATH(
        {
            platform::setLauncher(nullptr);
            (void)platform::launcher().openDocument("/tmp/guia.pdf");
        },
        "the launcher service was used before");
    EXPECT_DEATH(
        {
            platform::setPrinters(nullptr);
            (void)platform::printerChoice();
        },
        "the printer service was used before");
}

TEST(Launcher, FakeRecordsAndFallbackFails) {
    // The fallback launcher reports failure.
    EXPECT_FALSE(platform::launcher().openDocument("/tmp/guia.pdf"));
    platform::ScopedFakeLauncher l;
    EXPECT_TRUE(platform::launcher().startProgram("lector", {"/tmp/guia.pdf"}));
    // The fake returns result, true until changed here, and records each call whatever it returns.
    l.fake.result = false;
    EXPECT_FALSE(platform::launcher().openDocument("http://example.org"));
    ASSERT_EQ(l.fake.calls.size(), 2u);
    EXPECT_EQ(l.fake.calls[0].arguments, std::vector<std::string>{"/tmp/guia.pdf"});
    EXPECT_EQ(l.fake.calls[1].document, "http://example.org");
}

TEST(Controls, TwipsReadOnlyBoxAndNotice) {
    // The results match dividing by 15 and rounding to the nearest: 8/15 ≈ 0.53 gives 1, and 7/15
    // ≈ 0.47 gives 0.
    EXPECT_EQ(platform::twips(12000), 800);
    EXPECT_EQ(platform::twips(615), 41);
    EXPECT_EQ(platform::twips(7), 0);
    EXPECT_EQ(platform::twips(8), 1);

    platform::ReadOnlyBox box;
    EXPECT_TRUE(box.isReadOnly());
    EXPECT_EQ(box.background(), QColor(224, 224, 224));
    // A long number shows its beginning, also when the program writes the
    // same text again (a new cell with the same value).
    for (int vez = 0; vez < 2; ++vez) {
        // The cursor goes back to 0 on every setText, including when the text is unchanged.
        box.setText(QStringLiteral("21060492468,4"));
        EXPECT_EQ(box.cursorPosition(), 0) << vez;
    }

    QWidget window;
    auto* notice = new platform::NoticeLabel(&window);
    window.show();
    // The notice stays hidden until showNotice is called, even though its window is shown.
    EXPECT_FALSE(notice->shown());
    EXPECT_FALSE(notice->isVisible());
    notice->showNotice(" NO SE PUEDE REFORZAR LA SECCION ", QColor(255, 0, 0));
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->background(), QColor(255, 0, 0));
    EXPECT_EQ(notice->foreground(), QColor(Qt::white));
    EXPECT_TRUE(notice->font().bold());
    // The text is kept as given, with its leading and trailing spaces.
    EXPECT_EQ(notice->text(), " NO SE PUEDE REFORZAR LA SECCION ");
}

}  // namespace
