#pragma once

#include <QImage>

namespace zp::pictures {

// Tree and news list pictures, 32 x 32, designed to stay readable when the window scales
// them to 16 x 16.
QImage treeNewNews();
QImage treeReadNews();
QImage treeChannel();
QImage treeFolder();
QImage treeChannelWithNews();
QImage treeWebPage();

// Toolbar pictures, drawn at 16 x 16 on the pixel grid.
QImage toolbarNew();
QImage toolbarModify();
QImage toolbarDelete();
QImage toolbarFirst();
QImage toolbarLast();
QImage toolbarPrevious();
QImage toolbarNext();

// The program's mark (window and tray icon) at `pixels` x `pixels`.
QImage programIcon(int pixels);

// News page pictures: the pale mark behind the page text and the two item markers.
QImage pageWatermark();
QImage newItemMarker();
QImage readItemMarker();

}  // namespace zp::pictures
