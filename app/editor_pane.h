// The editor pane: plain text only, no word wrap, both scroll bars always
// shown, Tab inserts a tab, the selection stays visible without the focus,
// and the window's menu shortcuts win over the pane's own key handling.
#pragma once

#include <QPlainTextEdit>

class EditorPane : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit EditorPane(QWidget* parent);

  // The text exactly as it stands, "\n" between lines (the plain-text view
  // would turn no-break spaces into blanks).
  QString Text() const;

 signals:
  // The context menu's Undo and Redo, routed like the Edit menu's.
  void UndoRequested();
  void RedoRequested();
  // A file was dropped onto the pane; the window opens it.
  void FileDropped(const QString& path);

 protected:
  bool event(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  void dropEvent(QDropEvent* event) override;
};
