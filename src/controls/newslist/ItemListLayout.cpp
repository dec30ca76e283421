#include "controls/newslist/ItemListLayout.h"

namespace zp {

ItemListArrangement itemListDesign() {
  ItemListArrangement a;
  a.imgMain = {60, 60, 315, 285};
  a.lblCaption = {630, 150, 4695, 225};
  a.lblSubCaption = {4260, 90, 810, 195};
  a.imgChecked = {6000, 60, 315, 285};
  a.lblDescription = {120, 690, 6345, 225};
  return a;
}

ItemListArrangement arrangeItemList(double width, double height, double subCaptionWidth) {
  ItemListArrangement a = itemListDesign();
  const double w = width, h = height;
  a.lblSubCaption.width = subCaptionWidth;

  a.imgMain.top = 50;
  a.imgMain.left = 50;

  a.imgChecked.top = a.imgMain.top;
  a.imgChecked.left = w - a.imgChecked.width - 50;

  const double captionWidth =
      w - a.imgMain.width - a.imgChecked.width - a.lblSubCaption.width - 100;
  if (captionWidth >= 0) {
    a.lblCaption.top = a.imgMain.top + (a.imgMain.height - a.lblCaption.height) / 2;
    a.lblCaption.left = a.imgMain.left + a.imgMain.width + 50;
    a.lblCaption.width = captionWidth;
  }

  a.lblSubCaption.top = a.lblCaption.top;
  a.lblSubCaption.left = w - a.lblSubCaption.width - a.imgChecked.width - 100;

  const double descriptionTop = a.imgMain.top + a.imgMain.height;
  const double descriptionLeft = a.lblCaption.left;
  const double descriptionWidth = w - descriptionLeft - 60;
  const double descriptionHeight = h - descriptionTop - 30;
  if (descriptionWidth >= 0 && descriptionHeight >= 0)
    a.lblDescription = {descriptionLeft, descriptionTop, descriptionWidth, descriptionHeight};
  return a;
}

RowPart itemListPartAt(const ItemListArrangement& a, double width, double height, double x,
                       double y) {
  if (!ItemListRect{0, 0, width, height}.contains(x, y)) return RowPart::None;
  if (a.imgChecked.contains(x, y)) return RowPart::CheckImage;
  if (a.imgMain.contains(x, y)) return RowPart::MainIcon;
  if (a.lblCaption.contains(x, y)) return RowPart::Caption;
  if (a.lblDescription.contains(x, y)) return RowPart::Description;
  return RowPart::Body;
}

ItemListRect itemListPartRect(const ItemListArrangement& a, double width, double height,
                              RowPart part) {
  switch (part) {
    case RowPart::MainIcon:
      return a.imgMain;
    case RowPart::Caption:
      return a.lblCaption;
    case RowPart::SubCaption:
      return a.lblSubCaption;
    case RowPart::CheckImage:
      return a.imgChecked;
    case RowPart::Description:
      return a.lblDescription;
    case RowPart::Body:
    case RowPart::None:
      break;
  }
  return {0, 0, width, height};
}

}  // namespace zp
