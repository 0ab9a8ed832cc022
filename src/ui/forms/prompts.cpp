/*
 * Asks and tells through modal Qt dialogs, each built on the stack for one call. The texts and
 * defaults are set first, then exec() holds the caller until the user answers, and the result is
 * read before the dialog goes away. Nothing is kept between calls.
 */
#include "forms/prompts.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>

namespace morvane {

void QtPrompts::message(QWidget* parent, const QString& text, const QString& title,
                        MessageIcon icon) {
    QMessageBox box(parent);
    box.setWindowTitle(title);
    // Texts carry outside names (paths, presets, folders): never markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setIcon(icon == MessageIcon::Stop          ? QMessageBox::Critical
                : icon == MessageIcon::Exclamation ? QMessageBox::Warning
                                                   : QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool QtPrompts::question(QWidget* parent, const QString& text, const QString& title) {
    QMessageBox box(parent);
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setIcon(QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    // Escape or closing the box counts as No, the only button with a rejecting role, and gives
    // false.
    return box.exec() == QMessageBox::Yes;
}

QString QtPrompts::input(QWidget* parent, const QString& prompt, const QString& title,
                         const QString& answer) {
    // QInputDialog::getText, but with the prompt's label showing plain text.
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextEchoMode(QLineEdit::Normal);
    dialog.setLabelText(prompt);
    dialog.setTextValue(answer);
    // The dialog does not hand out its label, so it is looked for among the children, after
    // setLabelText has put the prompt there.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    if (dialog.exec() != QDialog::Accepted) return QString();
    const QString typed = dialog.textValue();
    // Null is kept for Cancel: OK on an empty field gives a string that is empty but whose
    // isNull() is false.
    return typed.isNull() ? QStringLiteral("") : typed;
}

std::optional<QString> QtPrompts::openFile(QWidget* parent, const QString& filters,
                                           const QString& fileName, const QString& directory) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The file must exist, and the dialog never asks to create one.
    dialog.setFileMode(QFileDialog::ExistingFile);
    // "A (*.a);;B (*.b)" becomes two entries to choose from.
    dialog.setNameFilters(filters.split(QStringLiteral(";;")));
    // The directory is set before the file, so that a bare file name is selected inside it.
    dialog.setDirectory(directory);
    dialog.selectFile(fileName);
    // An accepted dialog without a selection counts as cancelled, which also keeps constFirst off
    // an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace morvane
