// kov_render_icon SVG SIZE PNG: renders the application's icon at one of the freedesktop hicolor
// sizes, at build time, so that the icon theme gets the pixel sizes desktops look for first.
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool sized = false;
    const int size = args.size() == 4 ? args[2].toInt(&sized) : 0;
    if (!sized || size <= 0) {
        QTextStream(stderr) << "usage: kov_render_icon SVG SIZE PNG\n";
        return 2;
    }
    QImageReader reader(args[1]);
    reader.setScaledSize(QSize(size, size));
    const QImage image = reader.read();
    if (image.isNull() || !image.save(args[3], "PNG")) {
        QTextStream(stderr) << args[1] << ": " << reader.errorString() << '\n';
        return 1;
    }
    return 0;
}
