#include "app/prompts.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace {

QMessageBox::Icon BoxIcon(PromptIcon icon) {
  switch (icon) {
    case PromptIcon::Information:
      return QMessageBox::Information;
    case PromptIcon::Warning:
      return QMessageBox::Warning;
    case PromptIcon::Error:
      return QMessageBox::Critical;
    case PromptIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

const QString kTextFiles = QStringLiteral("*.txt");

}  // namespace

PromptAnswer DialogPrompts::Message(QWidget* owner, const QString& text, const QString& caption,
                                    PromptButtons buttons, PromptIcon icon) {
  QMessageBox box(BoxIcon(icon), caption, text, QMessageBox::NoButton, owner);
  if (buttons == PromptButtons::Ok) {
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return PromptAnswer::Ok;
  }
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return PromptAnswer::Yes;
    case QMessageBox::No:
      return PromptAnswer::No;
    default:
      return PromptAnswer::Cancel;
  }
}

QString DialogPrompts::OpenFileName(QWidget* owner) {
  QFileDialog dialog(owner);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.selectFile(kTextFiles);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

QString DialogPrompts::SaveFileName(QWidget* owner) {
  QFileDialog dialog(owner);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.selectFile(saveName_);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  saveName_ = kTextFiles;
  return dialog.selectedFiles().first();
}

bool DialogPrompts::ChooseFont(QWidget* owner, QFont* font, const std::function<void(const QFont&)>& apply) {
  // The dialog lists installed families only, so it is preset with the one
  // the font resolved to ("Liberation Mono" for "Courier New").
  QFont preset = *font;
  preset.setFamily(QFontInfo(*font).family());
  QFontDialog dialog(preset, owner);
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
    QPushButton* applyButton = buttons->addButton(QDialogButtonBox::Apply);
    QObject::connect(applyButton, &QPushButton::clicked, &dialog, [&] { apply(dialog.currentFont()); });
  }
  if (dialog.exec() != QDialog::Accepted) return false;
  *font = dialog.selectedFont();
  return true;
}

bool DialogPrompts::ConfirmPrint(QWidget* owner, QPrinter* printer) {
  QPrintDialog dialog(printer, owner);
  return dialog.exec() == QDialog::Accepted;
}
