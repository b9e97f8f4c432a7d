// The module gd: no functions, one class, Image. `saveJpegFile` and
// `saveJpegBytes` have two forms each, next to each other.

#include "NormalModule.h"

namespace {

// Describes the GD image API to the catalog as constant tables and turns them into one registered
// module. The record below names the module and its import line; the tables after it hold the
// constructor and methods of its class, and kImageClass ties those together. AddGdModule creates a
// module from this record, AddGdImageClass attaches the class through the same pointer, and
// StoreModule takes the result. The data is fixed text with nothing computed, so changing what the
// catalog says about gd means editing rows, not code.
constexpr CatalogModule kGdModule = {
    "gd", "gd module: image processing (GD library)", "import gd", {}};

// The single form takes no arguments, so the size comes later: create, createTrueColor or one of
// the createFrom calls supplies the picture before any drawing. The example spells the class
// gd::Image, with the module name in front, and has to follow if the module is renamed.
constexpr CatalogCtor kImageCtors[] = {
    {"", "GD image drawing/processing object.", "var image = new gd::Image()"}};
// A row is name, parameters, two return-type columns, description and example. Both type columns
// are blank throughout this table, so what a call returns is told by its description. Forms with a
// different number of parameters get separate rows, as saveJpegBytes() and saveJpegBytes(80) do; a
// path or a ByteArray in the same position shares one row with two example lines. Equal numbers
// can mean different shapes: 75,75,80,120 is an ellipse centred on (75,75), 80 wide and 120 high,
// but a rectangle with corners (75,75) and (80,120).
constexpr CatalogFunc kImageMethods[] = {
    {"create", "sx, sy", "", "", "Create a palette image of the given size.",
     "img.create(100,100)"},
    {"createTrueColor", "sx, sy", "", "", "Create a true-color image of the given size.",
     "img.createTrueColor(100,100)"},
    {"createFromJpeg", "file", "", "",
     "Create an image from a JPEG file or ByteArray, returns true on success.",
     "img.createFromJpeg(\"c:/1.jpeg\")\r\nimg.createFromJpeg(byteArray);"},
    {"createFromPng", "file", "", "",
     "Create an image from a PNG file or ByteArray, returns true on success.",
     "img.createFromPng(\"c:/1.png\")\r\nimg.createFromPng(byteArray);"},
    {"createFromGif", "file", "", "",
     "Create an image from a GIF file or ByteArray, returns true on success.",
     "img.createFromGif(\"c:/1.gif\")\r\nimg.createFromGif(byteArray);"},
    {"createFromBmp", "file", "", "",
     "Create an image from a BMP file or ByteArray, returns true on success.",
     "img.createFromBmp(\"c:/1.bmp\")\r\nimg.createFromBmp(byteArray);"},
    {"createFromWebp", "file", "", "",
     "Create an image from a WebP file or ByteArray, returns true on success.",
     "img.createFromWebp(\"c:/1.webp\")\r\nimg.createFromWebp(byteArray);"},
    {"colorAllocate", "r, g, b", "", "",
     "Allocate a color from RGB (0-255) values, returns the color identifier.",
     "var color = img.colorAllocate(255,0,0);"},
    {"colorAllocateAlpha", "r, g, b, a", "", "",
     "Allocate a color from RGBA values, a is the alpha channel (0-127).",
     "var color = img.colorAllocateAlpha(255,0,0,75);"},
    {"arc", "cx, cy, w, h, s, e, color", "", "",
     "Draw an elliptical arc with the given start/end angles (degrees).",
     "img.arc(50,50,50,80,0,270,red);"},
    {"filledArc", "cx, cy, w, h, s, e, color, style", "", "",
     "Draw a filled arc with the given angles and fill style (gd::ARC_PIE, etc.).",
     "img.filledArc(50,50,50,80,0,270,red,gd::ARC_PIE);"},
    {"ellipse", "cx, cy, w, h, color", "", "", "Draw an ellipse outline centered at (cx, cy).",
     "img.ellipse(75,75,80,120,red);"},
    {"filledEllipse", "cx, cy, w, h, color", "", "", "Draw a filled ellipse centered at (cx, cy).",
     "img.filledEllipse(75,75,80,120,red);"},
    {"rectangle", "x1, y1, x2, y2, color", "", "",
     "Draw a rectangle outline from (x1,y1) to (x2,y2).", "img.rectangle(75,75,80,120,red);"},
    {"filledRectangle", "x1, y1, x2, y2, color", "", "",
     "Draw a filled rectangle from (x1,y1) to (x2,y2).", "img.filledRectangle(75,75,80,120,red);"},
    {"fill", "x, y, color", "", "", "Flood fill from the point (x, y) with the given color.",
     "img.fill(5,0,red);"},
    {"filledToBorder", "x, y, border, color", "", "",
     "Flood fill from (x, y) using the border color to bound the region.",
     "img.filledToBorder(5,0,blue,red);"},
    {"copy", "srcImg, dstX, dstY, srcX, srcY, w, h", "", "",
     "Copy a rectangle region from srcImg into this image at (dstX, dstY).",
     "img.copy(srcImg,10,10,0,0,100,100);"},
    {"copyMerge", "srcImg, dstX, dstY, srcX, srcY, w, h, pct", "", "",
     "Copy a region from srcImg merged with the destination, pct is the merge percentage (0-100).",
     "img.copyMerge(srcImg,10,10,0,0,100,100,50);"},
    {"clone", "", "", "", "Create a copy of this image, returns a new gd::Image.",
     "var newImg = img.clone();"},
    {"scale", "w, h", "", "",
     "Resize the image to the given width and height, returns a new gd::Image.",
     "var newImg = img.scale(500,500);"},
    {"setPixel", "x, y, color", "", "", "Set the color of the pixel at (x, y).",
     "img.setPixel(500,500,red);"},
    {"getPixel", "x, y", "", "", "Get the color of the pixel at (x, y) for palette images.",
     "var color = img.getPixel(500,500);"},
    {"getTrueColorPixel", "x, y", "", "",
     "Get the color of the pixel at (x, y) for true-color images.",
     "var color = img.getTrueColorPixel(500,500);"},
    {"line", "x1, y1, x2, y2, color", "", "", "Draw a line from (x1,y1) to (x2,y2).",
     "img.line(0,0,100,100);"},
    {"string", "font, x, y, text, color", "", "",
     "Draw horizontal text with a built-in font at (x, y).",
     "img.string(gd::LARGE_FONT,60,60,\"Hello world!\", blue);"},
    {"stringUp", "font, x, y, text, color", "", "",
     "Draw vertical (rotated 90 degrees) text with a built-in font at (x, y).",
     "img.stringUp(gd::LARGE_FONT,60,60,\"Hello world!\", blue);"},
    {"stringTTF", "size, angle, x, y, color, fontfile, text", "", "",
     "Draw text with a TrueType font file, angle is in degrees.",
     "img.stringTTF(24,6,100,100,blue,\"C:/Windows/Fonts/simhei.ttf\",\"Hello\");"},
    {"saveJpegFile", "fileName", "", "", "Save the image to a JPEG file.",
     "img.saveJpegFile(\"c:/1.jpeg\");"},
    {"saveJpegFile", "fileName, quality", "", "",
     "Save the image to a JPEG file with the given quality (0-100).",
     "img.saveJpegFile(\"c:/1.jpeg\",80);"},
    {"saveJpegBytes", "", "", "", "Encode the image as JPEG, returns a ByteArray.",
     "var byteArray = img.saveJpegBytes();"},
    {"saveJpegBytes", "quality", "", "",
     "Encode the image as JPEG with the given quality, returns a ByteArray.",
     "var byteArray = img.saveJpegBytes(80);"},
    {"savePngFile", "fileName", "", "", "Save the image to a PNG file.",
     "img.savePngFile(\"c:/1.png\");"},
    {"savePngBytes", "", "", "", "Encode the image as PNG, returns a ByteArray.",
     "var byteArray = img.savePngBytes();"},
    {"saveGifFile", "fileName", "", "", "Save the image to a GIF file.",
     "img.saveGifFile(\"c:/1.gif\");"},
    {"saveGifBytes", "", "", "", "Encode the image as GIF, returns a ByteArray.",
     "var byteArray = img.saveGifBytes();"},
    {"saveBmpFile", "fileName", "", "", "Save the image to a BMP file.",
     "img.saveBmpFile(\"c:/1.bmp\");"},
    {"saveBmpBytes", "", "", "", "Encode the image as BMP, returns a ByteArray.",
     "var byteArray = img.saveBmpBytes();"},
    {"saveWebpFile", "fileName", "", "", "Save the image to a WebP file.",
     "img.saveWebpFile(\"c:/1.webp\");"},
    {"saveWebpBytes", "", "", "", "Encode the image as WebP, returns a ByteArray.",
     "var byteArray = img.saveWebpBytes();"},
    {"sx", "", "", "", "Get the width of the image in pixels.", "var sx = img.sx();"},
    {"sy", "", "", "", "Get the height of the image in pixels.", "var sy = img.sy();"},
};
// The class name is stored bare, and the module name sits in a field of its own near the end. That
// "gd" repeats the name in kGdModule, so the two must change together. The constructor and method
// tables have to stand above this record, because its constant initializer refers to them.
constexpr CatalogClass kImageClass = {"Image",       true, "lib/gd", kImageCtors,
                                      kImageMethods, "gd", {}};

}  // namespace

// One ModuleStruct pointer runs through the whole sequence, and the steps depend on each other:
// there is nothing to attach the class to before NewModule, and nothing complete to store before
// the class is in.
void NormalModule::AddGdModule() {
  ModuleStruct *module = NewModule(kGdModule);
  AddGdImageClass(module);
  // Stays last so that the module already carries Image when it is handed over. Put a further
  // class for gd before this line.
  StoreModule(module);
}

// Kept apart from the module's own set-up, so it needs a module that NewModule has already
// produced and leaves storing it to the caller.
void NormalModule::AddGdImageClass(ModuleStruct *module) { AddModuleClass(module, kImageClass); }
