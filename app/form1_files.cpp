// New, Open, Save, Save As, the modified mark and the save prompt.
#include <QApplication>
#include <QFileInfo>
#include <QLabel>

#include <cstring>
#include <string>
#include <vector>

#include "app/document_state.h"
#include "app/editor_pane.h"
#include "app/form1.h"
#include "document/document_file.h"
#include "document/output_file.h"

namespace {

const char kCaption[] = "RIVORIRI";

// The line and column (from 1) of character index in text.
QString LineAndColumn(const QString& text, int index) {
  const int lineStart = static_cast<int>(text.lastIndexOf(QLatin1Char('\n'), index - 1)) + 1;
  const int line = static_cast<int>(text.left(lineStart).count(QLatin1Char('\n'))) + 1;
  return QStringLiteral("line %1, column %2").arg(line).arg(index - lineStart + 1);
}

QString EncodingName(TextEncoding encoding) {
  return encoding == TextEncoding::Cp1252 ? QStringLiteral("Windows-1252") : QStringLiteral("UTF-8");
}

}  // namespace

PromptAnswer Form1::Box(const QString& text, const char* caption, PromptIcon icon, PromptButtons buttons) {
  return prompts_->Message(this, text, QString::fromLatin1(caption), buttons, icon);
}

void Form1::ShowFileName() { label2->setText(QString::fromLocal8Bit(cFileName)); }

void Form1::MarkUnmodified() {
  iTextModified = 0;
  ShowFileName();
}

void Form1::SetDocumentText(const QString& text) { richTextBox1->setPlainText(text); }

void Form1::richTextBox1_TextChanged() {
  if (iTextModified == 0) label2->setText(label2->text() + QLatin1Char('*'));
  iTextModified = 1;
}

Form1::Prompted Form1::SavePrompt() {
  if (iTextModified == 0) return Prompted::GoOn;
  switch (Box(QStringLiteral("Text changed, do you want to save?."), kCaption, PromptIcon::Information,
              PromptButtons::YesNoCancel)) {
    case PromptAnswer::Yes:
      FileSave();
      return Prompted::GoOn;
    case PromptAnswer::Cancel:
      return Prompted::Stop;
    default:
      return Prompted::GoOn;
  }
}

void Form1::newToolStripMenuItem_Click() {
  if (SavePrompt() == Prompted::Stop) return;
  SetDocumentText(QString());
  SetFileName("-");
  eDocumentEncoding = TextEncoding::Cp1252;
  MarkUnmodified();
}

void Form1::openToolStripMenuItem_Click_1() {
  if (SavePrompt() == Prompted::Stop) return;
  const QString path = prompts_->OpenFileName(this);
  if (!path.isEmpty()) OpenFile(path);
}

bool Form1::OpenFile(const QString& path) {
  QByteArray name;
  if (!FileNameFits(path, &name)) return false;
  std::vector<char> bytes(kDocumentFileMax + 1);
  int length = 0;
  int osError = 0;
  switch (ReadDocumentFile(name.constData(), bytes.data(), &length, &osError)) {
    case FileRead::Good:
      break;
    case FileRead::TooBig:
      SetDocumentText(QString());
      Box(QStringLiteral("File too big. Max is 32,000 bytes."), "File too Big", PromptIcon::Error);
      return false;
    case FileRead::CannotOpen:
    case FileRead::CannotRead:
    case FileRead::NotAFile:
      CannotOpenBox(path, osError);
      return false;
  }
  std::vector<char32_t> text(kDocumentFileMax + 1);
  TextEncoding encoding = TextEncoding::Cp1252;
  const int count = DecodeDocumentFile(bytes.data(), length, &encoding, text.data(), static_cast<int>(text.size()));
  SetDocumentText(QString::fromUcs4(text.data(), count));
  eDocumentEncoding = encoding;
  SetFileName(name.constData());
  MarkUnmodified();
  RememberFile(path);
  update();
  return true;
}

bool Form1::FileNameFits(const QString& path, QByteArray* name) {
  *name = QFile::encodeName(path);
  if (name->size() < kFileNameSize) return true;
  Box(QStringLiteral("The file's path is too long. Max is 511 bytes.\n\n%1").arg(path), kCaption, PromptIcon::Error);
  return false;
}

bool Form1::FileSave() {
  if (HasFile()) return SaveTo(QFile::decodeName(cFileName));
  const QString path = prompts_->SaveFileName(this);
  return !path.isEmpty() && SaveTo(path);
}

void Form1::saveToolStripMenuItem_Click() { FileSave(); }

void Form1::saveAsToolStripMenuItem_Click() {
  const QString path = prompts_->SaveFileName(this);
  if (!path.isEmpty()) SaveTo(path);
}

bool Form1::EncodeForSave(std::vector<char>* bytes) {
  const QString editorText = richTextBox1->Text();
  const QList<uint> characters = editorText.toUcs4();
  const auto* text = reinterpret_cast<const char32_t*>(characters.constData());
  bytes->resize(kDocumentFileMax);
  int size = 0;
  int bad = 0;
  switch (EncodeDocumentFile(text, static_cast<int>(characters.size()), eDocumentEncoding, bytes->data(),
                             kDocumentFileMax, &size, &bad)) {
    case EncodeResult::Good:
      bytes->resize(static_cast<size_t>(size));
      return true;
    case EncodeResult::TooLong:
      Box(QStringLiteral("Text too big to save. Max is 32,000 bytes, so that the file opens again."), kCaption,
          PromptIcon::Error);
      return false;
    case EncodeResult::Unrepresentable:
      break;
  }
  const int index = static_cast<int>(QString::fromUcs4(text, bad).size());
  Box(QStringLiteral("The character \"%1\" (U+%2) at %3 cannot be saved in this document's encoding (%4). "
                     "Nothing was written.")
          .arg(QString::fromUcs4(text + bad, 1),
               QString::number(characters[bad], 16).toUpper().rightJustified(4, QLatin1Char('0')),
               LineAndColumn(editorText, index), EncodingName(eDocumentEncoding)),
      kCaption, PromptIcon::Error);
  return false;
}

void Form1::CannotOpenBox(const QString& path, int osError) {
  Box(QStringLiteral("Could not open %1.\n\n%2").arg(path, QString::fromLocal8Bit(std::strerror(osError))), kCaption,
      PromptIcon::Error);
}

bool Form1::WriteFile(const QString& path, std::string_view bytes) {
  std::string error;
  if (WriteOutputFile(QFile::encodeName(path).toStdString(), bytes, &error)) return true;
  Box(QStringLiteral("Could not save %1.\n\n%2").arg(path, QString::fromLocal8Bit(error)), kCaption,
      PromptIcon::Error);
  return false;
}

// On any failure nothing changes but the message.
bool Form1::SaveTo(const QString& path) {
  QByteArray name;
  std::vector<char> bytes;
  if (!FileNameFits(path, &name) || !EncodeForSave(&bytes) ||
      !WriteFile(path, std::string_view(bytes.data(), bytes.size()))) {
    return false;
  }
  SetFileName(name.constData());
  richTextBox1->document()->clearUndoRedoStacks();
  MarkUnmodified();
  RememberFile(path);
  return true;
}
