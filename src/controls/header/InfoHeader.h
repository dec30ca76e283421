#pragma once
// The caption bar under the main window's toolbar: a strip painted with a
// colour gradient that carries a small icon and a bold caption. Places and
// sizes are worked out in twips (controls/header/HeaderPlacement.h), the
// gradient's colours by modGradient; this widget only paints the result.
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <cstdint>

#include "controls/header/HeaderPlacement.h"

namespace zp {

class InfoHeader : public QWidget {
  Q_OBJECT

 public:
  // Starts with the default properties: horizontal gradient from the palette's
  // button-shadow colour to its button-face colour over the whole width, a bold
  // size-10 Tahoma caption "Information Header v1.0" in the dark shadow colour,
  // left-aligned after the built-in 16 x 16 icon; and paints itself.
  explicit InfoHeader(QWidget* parent = nullptr);

  // Colours are 0x00BBGGRR values. Each setter below stores the value and
  // redraws, with the gradient for the first four, without for the others.

  // 0 horizontal (left to right), 1 vertical (top to bottom); any other value
  // paints no gradient.
  int GradientStyle() const { return gradientStyle_; }
  void setGradientStyle(int value);
  uint32_t LeftColor() const { return leftColor_; }
  void setLeftColor(uint32_t value);
  uint32_t RightColor() const { return rightColor_; }
  void setRightColor(uint32_t value);
  // Percentage of the width (height) the gradient covers; above 100 is kept as 100.
  int MaxFill() const { return maxFill_; }
  void setMaxFill(int16_t value);

  uint32_t ForeColor() const { return foreColor_; }
  void setForeColor(uint32_t value);
  // The caption's font.
  QFont FontName() const { return captionFont_; }
  void setFontName(const QFont& font);
  // The caption as shown: with CR LF line breaks when MultiLine is set. Writing
  // with MultiLine set turns every "|" into a line break.
  QString Caption() const { return caption_; }
  void setCaption(const QString& text);
  // Switching on breaks the caption at every "|"; switching off turns the line
  // breaks back into "|".
  bool MultiLine() const { return multiLine_; }
  void setMultiLine(bool value);
  // kAlignLeft, kAlignCenter, kAlignRight or kAlignIconAbove. kAlignIconAbove
  // without an icon is refused with a modal message box (the call returns when
  // the user has closed it) and the alignment stays as it was.
  int Alignment() const { return alignment_; }
  void setAlignment(int value);
  // Switching the icon off while the alignment is kAlignIconAbove first sets
  // the alignment to kAlignLeft.
  bool HasIcon() const { return hasIcon_; }
  void setHasIcon(bool value);
  // The icon. A null pixmap keeps the icon's last size and shows nothing.
  QPixmap Picture() const { return picture_; }
  void setPicture(const QPixmap& picture);

  // Recomputes the places of caption and icon; with reDrawGrad the gradient is
  // painted afresh first, after handling pending events once. Schedules a
  // repaint; the gradient is kept across repaints.
  void Redraw(bool reDrawGrad);

  // The caption conversions on Qt strings (see controls/header/CaptionText.h).
  static QString DoMultiLining(const QString& sText);
  static QString RemoveCRLF(const QString& sText);

  // The places of caption and icon after the last redraw, in twips.
  const HeaderPlacement& placement() const { return placement_; }
  // The gradient box as painted by the last redraw with gradient.
  const QImage& gradientBox() const { return gradientBox_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void paintGradient();
  HeaderMetrics measure() const;
  QString captionForDrawing() const;
  QRect toPixels(double left, double top, double width, double height) const;

  int gradientStyle_ = 0;
  uint32_t leftColor_ = 0;
  uint32_t rightColor_ = 0;
  int16_t maxFill_ = 100;
  uint32_t foreColor_ = 0;
  QFont captionFont_;
  QString caption_;
  bool multiLine_ = false;
  int alignment_ = kAlignLeft;
  bool hasIcon_ = true;
  QPixmap picture_;
  // The icon keeps its size in twips when it is given no picture.
  double iconWidth_ = 240;
  double iconHeight_ = 240;
  double captionWidth_ = 0;
  double captionHeight_ = 0;

  QImage gradientBox_;
  HeaderPlacement placement_;
};

}  // namespace zp
