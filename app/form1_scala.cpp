// Options > Import Temperament and Export Temperament: Scala scale files.
#include <QFile>

#include <vector>

#include "app/editor_pane.h"
#include "app/form1.h"
#include "app/section_model.h"
#include "document/document_file.h"
#include "document/scala.h"

namespace {

const char kCaption[] = "RIVORIRI";

}  // namespace

void Form1::importTemperamentToolStripMenuItem_Click() {
  const QString path = prompts_->ScalaFileName(this, false);
  if (path.isEmpty()) return;
  int mode = 1;
  int root = 0;
  if (!prompts_->ChooseModeAndRoot(this, &mode, &root)) return;
  const QByteArray name = QFile::encodeName(path);
  std::vector<char> bytes(kScalaFileMax + 1);
  int length = 0;
  int osError = 0;
  // A file too long is still handed on: the scale reader says so.
  const FileRead read = ReadRegularFile(name.constData(), bytes.data(), kScalaFileMax, &length, &osError);
  if (read != FileRead::Good && read != FileRead::TooBig) {
    CannotOpenBox(path, osError);
    return;
  }
  char section[kScalaTextSize];
  char message[kScalaMessageSize];
  if (ScalaToSection(bytes.data(), length, root, mode, name.constData(), section, message, sizeof message) != 0) {
    Box(QString::fromUtf8(message), kCaption, PromptIcon::Error);
    return;
  }

  // The mode's temperament is replaced, or a new one follows the text; one
  // edit, so one Undo takes it back.
  QString text = QString::fromUtf8(section);
  const QList<uint> characters = richTextBox1->Text().toUcs4();
  int start = 0;
  int end = 0;
  QTextCursor cursor(richTextBox1->document());
  if (FindTemperament(reinterpret_cast<const char32_t*>(characters.constData()), static_cast<int>(characters.size()),
                      mode, &start, &end)) {
    text.chop(1);  // the section's own line break stays in the document
    const QString before = QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), start);
    const QString span = QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()) + start, end - start);
    cursor.setPosition(static_cast<int>(before.size()));
    cursor.setPosition(static_cast<int>(before.size() + span.size()), QTextCursor::KeepAnchor);
  } else {
    cursor.movePosition(QTextCursor::End);
    const QString current = richTextBox1->Text();
    if (!current.isEmpty()) text.prepend(current.endsWith(QLatin1Char('\n')) ? QStringLiteral("\n\n") : QStringLiteral("\n\n\n"));
  }
  cursor.insertText(text);
  richTextBox1->setTextCursor(cursor);
}

void Form1::exportTemperamentToolStripMenuItem_Click() {
  // The section is parsed in the check's buffers, which an upload may own.
  if (UploadRunning()) {
    Box(QStringLiteral("Please wait until the upload has finished."), kCaption, PromptIcon::Information);
    return;
  }
  const SectionPicture picture = PictureUnderCursor();
  if (!picture.found || picture.kind != SectionKind::Temperament) {
    Box(QStringLiteral("Put the cursor into a temperament section to export it."), kCaption, PromptIcon::Information);
    return;
  }
  if (!picture.good) {
    Box(QString::fromLatin1(picture.error.c_str()), "DEDEZ", PromptIcon::Warning);
    return;
  }
  const QString path = prompts_->ScalaFileName(this, true);
  if (path.isEmpty()) return;
  char scl[kScalaTextSize];
  const int length = WriteScala(picture.temperament.temperament, scl);
  WriteFile(path, std::string_view(scl, static_cast<size_t>(length)));
}
