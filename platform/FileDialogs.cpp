/*
 * Opens Qt's own file dialog for a FileRequest and returns the chosen path, with helpers that turn
 * the program's "|"-joined filter string into Qt name filters and take the folder part of a path.
 * Before each dialog, keepSettingsPrivate points QSettings' user scope at a per-run temporary
 * folder, doing so only on the first call. The service in force is a file-scope pointer that
 * setFileDialogs writes, fileDialogs reads through serviceInForce, and installedFileDialogs
 * returns as it stands.
 */
#include "platform/FileDialogs.h"

#include "platform/Busy.h"
#include "platform/Centring.h"
#include "platform/MainWindow.h"
#include "platform/Services.h"
#include "platform/Temporaries.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

namespace platform {

namespace {
FileDialogService* current = nullptr;

// The settings the dialogs write go to a private folder for this run.
void keepSettingsPrivate() {
    // Created on the first call only; Qt replaces the XXXXXX with random characters so each run
    // gets its own folder.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/kestram-XXXXXX"));
    // Guards the setPath calls so later dialogs reuse the folder chosen for the first one.
    static bool done = false;
    if (done) return;
    done = true;
    // If the folder could not be created, the settings path is still moved away from the default
    // user location.
    const QString path = folder.isValid() ? folder.path() : QStringLiteral("/nonexistent");
    static KeptTemporary kept;
    // The path is handed over in the file system's encoding, and only when the folder exists.
    if (folder.isValid()) kept.keep(QFile::encodeName(path).toStdString());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
}

// Centred on its window's frame once its size is final.
class Dialogo : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    // Centring runs after the base show so it uses the dialog's final size; a dialog with no
    // parent is left where the toolkit puts it.
    void showEvent(QShowEvent* e) override {
        QFileDialog::showEvent(e);
        if (parentWidget()) centerOnWindow(*this, *parentWidget());
    }
};

// Splits at every separator and keeps empty parts: "a||b" gives {"a", "", "b"}, and an empty text
// gives {""}.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string part;
    for (char ch : text) {
        if (ch == sep) {
            parts.push_back(part);
            part.clear();
        } else {
            part += ch;
        }
    }
    parts.push_back(part);
    return parts;
}
}  // namespace

FileDialogService& fileDialogs() { return serviceInForce(current, "file dialog"); }
void setFileDialogs(FileDialogService* service) { current = service; }
FileDialogService* installedFileDialogs() { return current; }

// A slash at position 0 gives "/" rather than an empty string ("/b.krf" -> "/"); a bare name such
// as "b.krf" gives an empty string.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::vector<std::string> qtNameFilters(const std::string& filter) {
    std::vector<std::string> result;
    // Without this, split would return {""} and produce a bogus " (*)" entry.
    if (filter.empty()) return result;
    const std::vector<std::string> parts = split(filter, '|');
    // Walks description/pattern pairs; a trailing description with no patterns gets "*", so "Docs"
    // gives {"Docs (*)"}.
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        std::string patterns = i + 1 < parts.size() ? parts[i + 1] : std::string("*");
        // Qt separates the patterns within one filter by spaces, so "*.KRC;*.KRF" becomes "*.KRC
        // *.KRF".
        for (char& ch : patterns)
            if (ch == ';') ch = ' ';
        result.push_back(parts[i] + " (" + patterns + ")");
    }
    return result;
}

std::optional<std::string> QtFileDialogService::ask(const FileRequest& request) {
    keepSettingsPrivate();
    // With neither window present the dialog has no parent and is not centred.
    QWidget* parent = mainWindow() ? mainWindow() : QApplication::activeWindow();
    Dialogo dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!request.folder.empty()) dialog.setDirectory(QString::fromStdString(request.folder));
    QStringList filters;
    for (const std::string& f : qtNameFilters(request.filter)) filters << QString::fromStdString(f);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // filterIndex is 1-based; a value out of range falls back to the first filter, so 3 with
        // two filters selects index 0.
        const int index = request.filterIndex >= 1 && request.filterIndex <= filters.size()
                              ? request.filterIndex - 1
                              : 0;
        dialog.selectNameFilter(filters.at(index));
    }
    if (request.kind == FileRequest::Kind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The Qt option is the inverse of confirmOverwrite.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
        if (!request.defaultSuffix.empty())
            dialog.setDefaultSuffix(QString::fromStdString(request.defaultSuffix));
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (!request.fileName.empty()) dialog.selectFile(QString::fromStdString(request.fileName));
    {
        // Its event loop runs queued calls: the program is busy meanwhile.
        const BusyScope ocupado;
        // Returning here still runs BusyScope's destructor, so a cancel also ends the busy state.
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    }
    const QStringList files = dialog.selectedFiles();
    // An accepted dialog with no selection is treated like a cancel.
    if (files.isEmpty()) return std::nullopt;
    return files.first().toStdString();
}

}  // namespace platform
