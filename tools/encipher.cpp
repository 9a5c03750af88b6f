// Build tool: enciphers a plain source of data/ into the container the program reads.
//   zeriva_encipher --text <in> <out>  UTF-8 text -> Windows-1252 with CR LF line ends
//   zeriva_encipher --xml  <in> <out>  UTF-8 XML -> the encoding its declaration names
//   zeriva_encipher --raw  <in> <out>  the bytes as they are
// The passphrase is the build's setting, handed over in ZERIVA_PASSPHRASE.
#include "common/UTCrypto.h"
#include "platform/CodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <cstdio>
#include <exception>
#include <stdexcept>

namespace {

// Decodes strictly: the stateless decoder counts a sequence cut short at the end of the file as an
// error instead of waiting for more bytes. The name serves the error message alone.
QString decodeUtf8(const QByteArray& bytes, const QString& name) {
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = dec.decode(bytes);
    if (dec.hasError()) throw std::runtime_error((name + ": not valid UTF-8").toStdString());
    // A byte order mark has no Windows-1252 form, so one left here would make encodeCp1252 reject
    // the whole file.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
}

// Windows-1252 bytes; a character the code page lacks would silently become '?', so it stops the build.
QByteArray encodeCp1252(const QString& text, const QString& name) {
    const QByteArray out = plat::toCp1252(text);
    if (plat::fromCp1252(out) != text) {
        const QString back = plat::fromCp1252(out);
        qsizetype pos = 0, line = 1;
        while (pos < text.size() && pos < back.size() && text.at(pos) == back.at(pos)) {
            if (text.at(pos) == QLatin1Char('\n')) ++line;
            ++pos;
        }
        throw std::runtime_error((name + QStringLiteral(":%1: character U+%2 has no Windows-1252 form")
                                             .arg(line)
                                             .arg(pos < text.size() ? text.at(pos).unicode() : 0, 4, 16, QLatin1Char('0')))
                                     .toStdString());
    }
    return out;
}

// A line feed gets a carriage return unless one already precedes it, so "a\nb\r\n" becomes
// "a\r\nb\r\n" and mixed line ends do not double up. A carriage return on its own stays as it is.
QByteArray convertText(const QByteArray& src, const QString& name) {
    const QString text = decodeUtf8(src, name);
    QString crlf;
    crlf.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n') && (i == 0 || text.at(i - 1) != QLatin1Char('\r'))) crlf.append(QLatin1Char('\r'));
        crlf.append(c);
    }
    return encodeCp1252(crlf, name);
}

// The source is UTF-8 whatever its declaration says; the declaration names the encoding of the
// result and is not rewritten. Line ends are kept too.
QByteArray convertXml(const QByteArray& src, const QString& name) {
    static const QRegularExpression decl(QStringLiteral(R"(^\s*<\?xml\s[^>]*?encoding\s*=\s*["']([^"']+)["'])"));
    const QString text = decodeUtf8(src, name);
    const QRegularExpressionMatch m = decl.match(text);
    const QString enc = m.hasMatch() ? m.captured(1).toLower() : QString();
    // XML without a declared encoding is UTF-8 by default. The original bytes go back, byte order
    // mark included, but decodeUtf8 has already rejected malformed ones.
    if (enc.isEmpty() || enc == QLatin1String("utf-8") || enc == QLatin1String("utf8")) return src;
    if (enc == QLatin1String("windows-1252") || enc == QLatin1String("cp1252") || enc == QLatin1String("iso-8859-1") ||
        enc == QLatin1String("latin1"))
        return encodeCp1252(text, name);
    throw std::runtime_error((name + ": unsupported encoding " + enc).toStdString());
}

// Returns 2 for a wrong call and throws for a failed file or conversion, which main turns into 1.
int run(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: zeriva_encipher --text|--xml|--raw <in> <out>\n");
        return 2;
    }
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString in = QString::fromLocal8Bit(argv[2]);
    const QString out = QString::fromLocal8Bit(argv[3]);
    if (mode != QLatin1String("--text") && mode != QLatin1String("--xml") && mode != QLatin1String("--raw")) {
        std::fprintf(stderr, "zeriva_encipher: unknown mode %s\n", argv[1]);
        return 2;
    }
    QFile f(in);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error((in + ": " + f.errorString()).toStdString());
    const QByteArray src = f.readAll();
    // Conversion and enciphering finish before the output is opened, so a rejected source leaves
    // an earlier container in place.
    const QByteArray plain = mode == QLatin1String("--text")  ? convertText(src, in)
                             : mode == QLatin1String("--xml") ? convertXml(src, in)
                                                              : src;
    QDir().mkpath(QFileInfo(out).absolutePath());
    const QByteArray box = TCrypto().EncriptarStream(plain);
    // QSaveFile writes to a temporary file that replaces the target on commit; a short write
    // throws before that and the target keeps its old content.
    QSaveFile o(out);
    if (!o.open(QIODevice::WriteOnly) || o.write(box) != box.size() || !o.commit())
        throw std::runtime_error((out + ": " + o.errorString()).toStdString());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zeriva_encipher: %s\n", e.what());
        return 1;
    }
}
