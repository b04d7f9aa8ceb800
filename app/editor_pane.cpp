#include "app/editor_pane.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

namespace {

// Keys that belong to the window's menu commands. Undo carries the modified
// rule and Paste takes plain text only, so the menu must see them.
bool IsMenuShortcut(const QKeyEvent* key) {
  static const QKeySequence::StandardKey kKeys[] = {QKeySequence::New,  QKeySequence::Open, QKeySequence::Save,
                                                    QKeySequence::Print, QKeySequence::Undo, QKeySequence::Cut,
                                                    QKeySequence::Copy, QKeySequence::Paste};
  for (QKeySequence::StandardKey k : kKeys) {
    if (key->matches(k)) return true;
  }
  return key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y);
}

}  // namespace

EditorPane::EditorPane(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setTabChangesFocus(false);
  QPalette colours = palette();
  for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
    colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
  }
  setPalette(colours);
}

QString EditorPane::Text() const {
  QString text = document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return text;
}

bool EditorPane::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && IsMenuShortcut(static_cast<QKeyEvent*>(event))) {
    event->ignore();
    return true;
  }
  return QPlainTextEdit::event(event);
}

void EditorPane::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu(event->pos());
  // The pane's own Undo and Redo are replaced by ones that go through the window.
  for (QAction* standard : menu->actions()) {
    const bool undo = standard->objectName() == QLatin1String("edit-undo");
    if (!undo && standard->objectName() != QLatin1String("edit-redo")) continue;
    auto* routed = new QAction(standard->icon(), standard->text(), menu);
    routed->setShortcut(standard->shortcut());
    routed->setEnabled(standard->isEnabled());
    connect(routed, &QAction::triggered, this, undo ? &EditorPane::UndoRequested : &EditorPane::RedoRequested);
    menu->insertAction(standard, routed);
    menu->removeAction(standard);
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

bool EditorPane::canInsertFromMimeData(const QMimeData* source) const { return source->hasText() || source->hasUrls(); }

void EditorPane::dropEvent(QDropEvent* event) {
  // A dropped file is opened, not pasted as its name.
  for (const QUrl& url : event->mimeData()->urls()) {
    if (!url.isLocalFile()) continue;
    event->acceptProposedAction();
    emit FileDropped(url.toLocalFile());
    return;
  }
  QPlainTextEdit::dropEvent(event);
}

void EditorPane::insertFromMimeData(const QMimeData* source) {
  if (source->hasText()) insertPlainText(source->text());
}
