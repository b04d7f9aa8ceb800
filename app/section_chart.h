// The panel beside the editor that draws the section under the cursor: a
// temperament as twelve bars of cents, an open tuning as its strings, the
// settings as their values, or the check's message when the section is wrong.
#pragma once

#include <QWidget>

#include "app/section_model.h"

// The panel's width and its gap to the editor pane, in design pixels.
constexpr int kChartWidth = 260;
constexpr int kChartGap = 12;

class SectionChart : public QWidget {
  Q_OBJECT

 public:
  explicit SectionChart(QWidget* parent);
  void SetPicture(const SectionPicture& picture);
  const SectionPicture& picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void DrawTemperament(QPainter& painter, const QRect& area) const;
  void DrawTuning(QPainter& painter, const QRect& area) const;
  void DrawSettings(QPainter& painter, const QRect& area) const;

  SectionPicture picture_;
};
