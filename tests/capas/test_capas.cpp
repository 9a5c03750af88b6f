// The include order between the source folders and the include cycles between modules, read from
// the `#include` lines of src/ and from the dependency lists the compiler wrote for every object of
// the build, and the include paths the build gives each folder's library. The build lets a library
// see only its own folder and those below it, and compiles its sources where their parent folder
// holds no other, so that an upward include does not compile, by src/ or by the file's parent folder
// ("../form/X.h"). What the compiler read is the preprocessor's own view: an include spelt through a
// macro, after a comment, across a line splice or as a digraph, a link, an include folder added
// anywhere or a generated header cannot hide a file of src/ from it. Links under src/ are refused.
#include <QDir>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// The folders each folder may include directly; what they may include, it may include too. The
// files at the top of src/ (main.cpp) sit above the shell. The network library and the PDF and
// message libraries use none of ours.
const QMap<QString, QStringList>& UsosPermitidos() {
    static const QMap<QString, QStringList> usos = {
        {QString(), {"shell"}},
        {"shell", {"form", "printout", "submission"}},
        {"form", {"subforms", "printout", "submission"}},
        {"subforms", {"framework"}},
        {"framework", {"common"}},
        {"common", {"platform"}},
        {"platform", {}},
        {"printout", {"pdf", "common", "platform"}},
        {"submission", {"pdf", "common", "platform", "red"}},
        {"checker", {"common", "platform", "submission"}},
        {"red", {}},
        {"pdf", {}},
        {"messages", {}},
    };
    return usos;
}

// The include cycles between modules that the code has today, each exactly: a module joining or
// leaving one, a new cycle and a broken one all fail, so that the list always says what the code has.
const QList<QStringList>& CiclosConocidos() {
    static const QList<QStringList> ciclos = {
        {"form/ReglasZEMVO", "form/UZEMVO"},  // the form and the context its rules reach it through
        {"framework/CheckBoxEx", "framework/GrupoEx"},
        {"framework/UCampos", "framework/UComponentes", "framework/UTablaControles"},
        {"pdf/HashTables", "pdf/UCanal", "pdf/UUtilPDF"},
        {"pdf/UCamposPDF", "pdf/UObjetoPDF", "pdf/UPDF", "pdf/UTablaRefCru"},
        {"printout/ImpresionPaginas", "printout/TrabajoMemoria"},
        {"subforms/ReglasFrame", "subforms/UFrame_empresas"},
        {"subforms/UGridDetallPersonal", "subforms/UGridRolActivitat"},
    };
    return ciclos;
}

struct TInclude {
    QString Fichero;  // relative to src/, e.g. "form/UZEMVO.cpp"
    int Linea = 0;
    QString Incluido;       // the included file, relative to src/; empty for one climbing out of src/
    bool PorPadre = false;  // named through a parent folder ("../form/X.h")
};

QString Carpeta(const QString& relativo) {
    const int barra = relativo.indexOf(QLatin1Char('/'));
    return barra < 0 ? QString() : relativo.left(barra);
}
// A module is a .h/.cpp pair: the path without its extension.
QString Modulo(const QString& relativo) { return relativo.left(relativo.lastIndexOf(QLatin1Char('.'))); }

// Every include of the sources under `src`, quoted or angled, that names one of them by src/ or by
// the including file's folder, and every one that names a parent folder: the build's include
// folders hold links to the folders of src/, so "../" could reach past them. The others (Qt, the
// system, generated files) are no part of the layers.
QList<TInclude> LeerIncludes(const QString& src) {
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*[<"]([^">]+)[">])re"));
    static const QRegularExpression padre(QStringLiteral(R"re((^|[/\\])\.\.([/\\]|$))re"));
    const QDir raiz(src);
    QList<TInclude> r;
    QDirIterator it(src, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        const QString fichero = raiz.relativeFilePath(ruta);
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            ADD_FAILURE() << "cannot read " << ruta.toStdString();
            continue;
        }
        QTextStream in(&f);
        int linea = 0;
        while (!in.atEnd()) {
            const QString texto = in.readLine();
            ++linea;
            const QRegularExpressionMatch m = include.match(texto);
            if (!m.hasMatch()) continue;
            const QString nombre = m.captured(1);
            const bool porPadre = padre.match(nombre).hasMatch();
            QString incluido;
            if (QFileInfo::exists(raiz.filePath(nombre))) incluido = QDir::cleanPath(nombre);
            else if (const QString junto = QFileInfo(fichero).path() + QLatin1Char('/') + nombre;
                     QFileInfo::exists(raiz.filePath(junto)))
                incluido = QDir::cleanPath(junto);
            else if (!porPadre) continue;
            if (incluido.startsWith(QLatin1String("../"))) incluido.clear();
            r.push_back({fichero, linea, incluido, porPadre});
        }
    }
    return r;
}

// The folders `carpeta` may include: its own, those it uses and, in turn, what they use.
QSet<QString> Alcanzables(const QString& carpeta) {
    QSet<QString> vistas{carpeta};
    QStringList pendientes{carpeta};
    while (!pendientes.isEmpty()) {
        for (const QString& u : UsosPermitidos().value(pendientes.takeLast()))
            if (!vistas.contains(u)) {
                vistas.insert(u);
                pendientes << u;
            }
    }
    return vistas;
}

// Each include against the layer order, as "file:line: includes X".
QStringList IncludesContraCapas(const QList<TInclude>& includes) {
    QStringList r;
    QHash<QString, QSet<QString>> alcance;
    for (const TInclude& i : includes) {
        const QString de = Carpeta(i.Fichero);
        const QString a = Carpeta(i.Incluido);
        if (!UsosPermitidos().contains(de)) {
            r << QStringLiteral("%1: the folder \"%2\" has no place in the layer order").arg(i.Fichero, de);
            continue;
        }
        if (i.PorPadre) {
            r << QStringLiteral("%1:%2: names a parent folder; include by src/").arg(i.Fichero).arg(i.Linea);
            continue;
        }
        if (!alcance.contains(de)) alcance.insert(de, Alcanzables(de));
        if (!alcance.value(de).contains(a))
            r << QStringLiteral("%1:%2: includes %3").arg(i.Fichero).arg(i.Linea).arg(i.Incluido);
    }
    r.removeDuplicates();
    r.sort();
    return r;
}

// The includes between modules: each module and those it includes.
using TGrafo = QMap<QString, QSet<QString>>;

void Unir(TGrafo& aristas, const QString& fichero, const QString& incluido) {
    const QString de = Modulo(fichero), a = Modulo(incluido);
    aristas[a];
    if (de != a) aristas[de].insert(a);
}

TGrafo Grafo(const QList<TInclude>& includes) {
    TGrafo aristas;
    for (const TInclude& i : includes)
        if (!i.Incluido.isEmpty()) Unir(aristas, i.Fichero, i.Incluido);
    return aristas;
}

// The include cycles between modules: each strongly connected set of two or more, sorted.
QList<QStringList> Ciclos(const TGrafo& aristas) {
    // Tarjan's strongly connected components.
    QHash<QString, int> indice, bajo;
    QStringList pila;
    QSet<QString> enPila;
    QList<QStringList> r;
    int siguiente = 0;
    std::function<void(const QString&)> visitar = [&](const QString& v) {
        indice[v] = bajo[v] = siguiente++;
        pila << v;
        enPila.insert(v);
        for (const QString& w : aristas.value(v)) {
            if (!indice.contains(w)) {
                visitar(w);
                bajo[v] = std::min(bajo[v], bajo[w]);
            } else if (enPila.contains(w)) {
                bajo[v] = std::min(bajo[v], indice[w]);
            }
        }
        if (bajo[v] != indice[v]) return;
        QStringList componente;
        QString w;
        do {
            w = pila.takeLast();
            enPila.remove(w);
            componente << w;
        } while (w != v);
        if (componente.size() > 1) {
            componente.sort();
            r << componente;
        }
    };
    for (auto it = aristas.cbegin(); it != aristas.cend(); ++it)
        if (!indice.contains(it.key())) visitar(it.key());
    std::sort(r.begin(), r.end());
    return r;
}

// Where the cycles of the code differ from the known ones: each cycle that is not exactly a known
// one, and each known one that the code no longer has.
QStringList CiclosDistintos(const TGrafo& aristas, QList<QStringList> conocidos) {
    for (QStringList& k : conocidos) k.sort();
    QStringList r;
    const QList<QStringList> ciclos = Ciclos(aristas);
    for (const QStringList& c : ciclos)
        if (!conocidos.contains(c)) r << QStringLiteral("new cycle: ") + c.join(QStringLiteral(", "));
    for (const QStringList& k : conocidos)
        if (!ciclos.contains(k)) r << QStringLiteral("no longer a cycle: ") + k.join(QStringLiteral(", "));
    return r;
}

std::string Lista(const QStringList& l) { return l.join(QLatin1Char('\n')).toStdString(); }

// ---- The build's include paths ------------------------------------------------------------------

// A compile command of the build less its source, output and dependency file.
struct TOrden {
    QString Directorio;
    QString CarpetaFuente;  // where the build has the folder's sources: its quoted includes look there first
    QString Programa;
    QStringList Argumentos;
};

// The words of a command line as the POSIX shell splits them (CMake writes the compile commands
// for it: a definition's quotes come escaped).
QStringList PalabrasShell(const QString& linea) {
    QStringList r;
    QString palabra;
    bool hay = false;
    QChar comilla;
    for (qsizetype i = 0; i < linea.size(); ++i) {
        const QChar c = linea.at(i);
        if (comilla == QLatin1Char('\'')) {
            if (c == comilla) comilla = QChar();
            else palabra += c;
        } else if (c == QLatin1Char('\\') && i + 1 < linea.size() &&
                   (comilla.isNull() || QStringLiteral("\"\\$`").contains(linea.at(i + 1)))) {
            palabra += linea.at(++i);
        } else if (comilla == QLatin1Char('"')) {
            if (c == comilla) comilla = QChar();
            else palabra += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            comilla = c;
            hay = true;
        } else if (c.isSpace()) {
            if (hay || !palabra.isEmpty()) r << palabra;
            palabra.clear();
            hay = false;
        } else {
            palabra += c;
        }
    }
    if (hay || !palabra.isEmpty()) r << palabra;
    return r;
}

// The words of a compile command: its argument list, or its command line split as the shell would.
QStringList ArgumentosDe(const QJsonObject& e) {
    QStringList args;
    if (e.contains(QStringLiteral("arguments")))
        for (const QJsonValue& a : e.value(QStringLiteral("arguments")).toArray()) args << a.toString();
    else args = PalabrasShell(e.value(QStringLiteral("command")).toString());
    return args;
}

// One compile command per folder of src/ (src/main.cpp for the folder above the shell), from the
// build's compile_commands.json. A folder's sources are compiled through its links,
// build/capas/<folder>/<folder>/X.cpp; the build's own files (moc) and the tests' are no folder's.
QMap<QString, TOrden> OrdenesPorCarpeta(const QString& build, const QString& src) {
    QMap<QString, TOrden> r;
    QFile f(build + QStringLiteral("/compile_commands.json"));
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << f.fileName().toStdString();
        return r;
    }
    const QDir raiz(src), capas(build + QStringLiteral("/capas"));
    for (const QJsonValue& v : QJsonDocument::fromJson(f.readAll()).array()) {
        const QJsonObject e = v.toObject();
        const QString fuente = e.value(QStringLiteral("file")).toString();
        QString relativo = raiz.relativeFilePath(fuente);
        if (const QStringList enCapas = capas.relativeFilePath(fuente).split(QLatin1Char('/'));
            enCapas.size() == 3 && enCapas.at(0) == enCapas.at(1))
            relativo = enCapas.at(1) + QLatin1Char('/') + enCapas.at(2);
        else if (relativo.contains(QLatin1Char('/'))) continue;
        if (relativo.startsWith(QLatin1String("../")) || r.contains(Carpeta(relativo))) continue;
        QStringList args = ArgumentosDe(e);
        if (!args.isEmpty() && QFileInfo(args.first()).fileName() == QLatin1String("ccache")) args.removeFirst();
        if (args.isEmpty()) continue;
        TOrden o{e.value(QStringLiteral("directory")).toString(), QFileInfo(fuente).path(), args.takeFirst(), {}};
        for (int i = 0; i < args.size(); ++i) {
            const QString& a = args.at(i);
            if (a == QLatin1String("-o") || a == QLatin1String("-MT") || a == QLatin1String("-MF") || a == QLatin1String("-MQ"))
                ++i;
            else if (a != QLatin1String("-c") && a != QLatin1String("-MD") && a != QLatin1String("-MMD") && a != fuente)
                o.Argumentos << a;
        }
        r.insert(Carpeta(relativo), o);
    }
    return r;
}

// The compiler on `fuente` with a folder's command, as though the file lay beside the folder's
// sources (its quoted includes looked up there first); started, not waited for.
std::unique_ptr<QProcess> Compilar(const TOrden& o, const QStringList& modo, const QString& fuente) {
    auto p = std::make_unique<QProcess>();
    p->setWorkingDirectory(o.Directorio);
    p->start(o.Programa, o.Argumentos + modo + QStringList{QStringLiteral("-iquote"), o.CarpetaFuente, fuente});
    return p;
}

// ---- What the compiler read -----------------------------------------------------------------------

// One object of the build that is a folder's code, and the files of src/ the compiler read for it,
// each by its real path.
struct TCompilacion {
    QString Fuente;      // relative to src/, or "build/..." for a source the build generates (moc)
    bool EnSrc = false;  // its source is a file of src/
    QString Carpeta;     // the folder whose code it is
    QStringList Capas;   // the folders whose include folder it is compiled through
    QStringList Leidos;  // the files of src/ it read, relative to src/, its source among them
};

struct TLecturas {
    QList<TCompilacion> Compilaciones;
    QStringList Errores;  // objects whose dependency list is missing or older than what it names
};

// The files a dependency list names (make's syntax, as GCC and Clang write it): every word but the
// targets, with their escapes undone.
QStringList LeerDependencias(const QByteArray& texto) {
    QStringList r;
    QByteArray palabra;
    const auto acabar = [&] {
        if (!palabra.isEmpty() && !palabra.endsWith(':')) r << QString::fromUtf8(palabra);
        palabra.clear();
    };
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char c = texto.at(i);
        const char despues = i + 1 < texto.size() ? texto.at(i + 1) : '\0';
        if (c == '\\' && (despues == '\n' || despues == '\r')) {
            acabar();
        } else if (c == '\\' && (despues == ' ' || despues == '#' || despues == '\\')) {
            palabra += despues;
            ++i;
        } else if (c == '$' && despues == '$') {
            palabra += '$';
            ++i;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            acabar();
        } else {
            palabra += c;
        }
    }
    acabar();
    return r;
}

// Every compile command of the build (compile_commands.json) that compiles a folder's code: a
// source of src/, or one the build generates into a library compiled through a folder's include
// folder (build/capas/<folder>/). Tests, tools and benchmarks see the whole of src/ and are left
// out. For each, the files of src/ its dependency list names (written beside the object, <obj>.d),
// each by its real path: the kernel's resolution of what the compiler opened, through every link.
TLecturas LeerLecturas(const QString& build, const QString& src) {
    TLecturas r;
    QFile f(build + QStringLiteral("/compile_commands.json"));
    if (!f.open(QIODevice::ReadOnly)) {
        r.Errores << QStringLiteral("cannot read ") + f.fileName();
        return r;
    }
    QHash<QString, QString> reales;
    const auto real = [&](const QString& directorio, const QString& ruta) -> QString {
        // Not cleaned first: "link/../X" is where the link leads, then up.
        const QString absoluta = QDir::isAbsolutePath(ruta) ? ruta : directorio + QLatin1Char('/') + ruta;
        auto it = reales.constFind(absoluta);
        if (it == reales.cend()) {
            char* p = ::realpath(QFile::encodeName(absoluta).constData(), nullptr);
            it = reales.insert(absoluta, p ? QFile::decodeName(p) : QString());
            std::free(p);
        }
        return *it;
    };
    const QString raiz = real(QString(), src) + QLatin1Char('/');
    const QString construccion = real(QString(), build) + QLatin1Char('/');
    const QString capas = construccion + QStringLiteral("capas/");
    QHash<QString, QDateTime> fechas;
    for (const QJsonValue& v : QJsonDocument::fromJson(f.readAll()).array()) {
        const QJsonObject e = v.toObject();
        const QString directorio = e.value(QStringLiteral("directory")).toString();
        const QString fichero = e.value(QStringLiteral("file")).toString();
        const QStringList args = ArgumentosDe(e);
        TCompilacion c;
        bool deCarpeta = false;
        QString objeto, dependencias;
        for (qsizetype i = 1; i < args.size(); ++i) {
            const QString& a = args.at(i);
            const bool conValor = i + 1 < args.size();
            QString incluida;
            if (a == QLatin1String("-I") && conValor) incluida = args.at(++i);
            else if (a.startsWith(QLatin1String("-I"))) incluida = a.mid(2);
            else if (a == QLatin1String("-o") && conValor) objeto = args.at(++i);
            else if (a == QLatin1String("-MF") && conValor) dependencias = args.at(++i);
            if (incluida.isEmpty()) continue;
            const QString capa = real(directorio, incluida);
            if (capa.startsWith(capas) && !capa.mid(capas.size()).contains(QLatin1Char('/'))) {
                deCarpeta = true;
                // The include folder of src/main.cpp, above the shell.
                c.Capas << (capa.mid(capas.size()) == QLatin1String("programa") ? QString() : capa.mid(capas.size()));
            }
        }
        if (!c.Capas.isEmpty()) c.Carpeta = c.Capas.first();
        const QString fuente = real(directorio, fichero);
        if (fuente.startsWith(raiz)) {
            c.Fuente = fuente.mid(raiz.size());
            c.EnSrc = true;
            c.Carpeta = Carpeta(c.Fuente);
        } else if (!deCarpeta) {
            continue;
        } else {
            c.Fuente = fuente.startsWith(construccion) ? QStringLiteral("build/") + fuente.mid(construccion.size()) : fichero;
        }
        if (dependencias.isEmpty() && !objeto.isEmpty()) dependencias = objeto + QStringLiteral(".d");
        QFile d(QDir(directorio).filePath(dependencias));
        if (dependencias.isEmpty() || !d.open(QIODevice::ReadOnly)) {
            r.Errores << QStringLiteral("%1: no dependency list (%2); build before the test").arg(c.Fuente, dependencias);
            continue;
        }
        const QDateTime escrita = QFileInfo(d).lastModified();
        bool vieja = false;
        for (const QString& leido : LeerDependencias(d.readAll())) {
            const QString l = real(directorio, leido);
            if (l.isEmpty()) vieja = true;  // a file gone since
            if (!l.startsWith(raiz)) continue;
            auto fecha = fechas.constFind(l);
            if (fecha == fechas.cend()) fecha = fechas.insert(l, QFileInfo(l).lastModified());
            if (*fecha > escrita) vieja = true;
            c.Leidos << l.mid(raiz.size());
        }
        if (vieja) r.Errores << QStringLiteral("%1: its dependency list is out of date; build before the test").arg(c.Fuente);
        c.Leidos.removeDuplicates();
        r.Compilaciones << c;
    }
    r.Errores.sort();
    return r;
}

// Each file of src/ that a folder's code read against the layer order, as "source: includes X".
QStringList LecturasContraCapas(const QList<TCompilacion>& compilaciones) {
    QStringList r;
    QHash<QString, QSet<QString>> alcance;
    for (const TCompilacion& c : compilaciones) {
        if (!UsosPermitidos().contains(c.Carpeta)) {
            r << QStringLiteral("%1: the folder \"%2\" has no place in the layer order").arg(c.Fuente, c.Carpeta);
            continue;
        }
        // A second folder's include folder lets it see what that one may.
        if (c.Capas.size() > 1)
            r << QStringLiteral("%1: compiled through the include folders of %2")
                     .arg(c.Fuente, c.Capas.join(QStringLiteral(", ")));
        if (!alcance.contains(c.Carpeta)) alcance.insert(c.Carpeta, Alcanzables(c.Carpeta));
        for (const QString& l : c.Leidos)
            if (!alcance.value(c.Carpeta).contains(Carpeta(l))) r << QStringLiteral("%1: includes %2").arg(c.Fuente, l);
    }
    r.removeDuplicates();
    r.sort();
    return r;
}

// What the compiler read, as includes between modules: a module's source reaches each module whose
// file it read, through a chain of real includes, so the cycles stay those of the direct includes,
// and an include only the compiler sees joins them.
void Unir(TGrafo& aristas, const QList<TCompilacion>& compilaciones) {
    for (const TCompilacion& c : compilaciones)
        if (c.EnSrc)
            for (const QString& l : c.Leidos) Unir(aristas, c.Fuente, l);
}

// Every symbolic link under src/: one makes a file of one folder appear in another, past the order.
QStringList EnlacesSimbolicos(const QString& src) {
    QStringList r;
    const QDir raiz(src);
    QDirIterator it(src, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (it.fileInfo().isSymLink())
            r << raiz.relativeFilePath(it.filePath()) + QStringLiteral(": a symbolic link; src/ holds the files themselves");
    }
    r.sort();
    return r;
}

// The first header of each folder of the layer order that has one.
QMap<QString, QString> UnaCabeceraPorCarpeta(const QString& src) {
    QMap<QString, QString> r;
    for (auto it = UsosPermitidos().cbegin(); it != UsosPermitidos().cend(); ++it) {
        if (it.key().isEmpty()) continue;
        const QStringList h =
            QDir(src + QLatin1Char('/') + it.key()).entryList({QStringLiteral("*.h")}, QDir::Files, QDir::Name);
        if (!h.isEmpty()) r.insert(it.key(), it.key() + QLatin1Char('/') + h.first());
    }
    return r;
}

void Escribir(const QString& ruta, const QByteArray& texto) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

// ---- Tests ----------------------------------------------------------------------------------------

TEST(Capas, TheSourcesIncludeOnlyDownTheLayerOrder) {
    const QList<TInclude> includes = LeerIncludes(QStringLiteral(ZERIVA_SOURCE_DIR "/src"));
    // The scan found the program's includes at all.
    ASSERT_GT(includes.size(), 1000);
    const QStringList contra = IncludesContraCapas(includes);
    EXPECT_TRUE(contra.isEmpty()) << Lista(contra);
}

// What the compiler read for every object of the folders' code, by real path.
TEST(Capas, WhatTheCompilerReadRunsOnlyDownTheLayerOrder) {
    const TLecturas lecturas = LeerLecturas(QStringLiteral(ZERIVA_BUILD_DIR), QStringLiteral(ZERIVA_SOURCE_DIR "/src"));
    EXPECT_TRUE(lecturas.Errores.isEmpty()) << Lista(lecturas.Errores);
    // Every folder's code was compiled and its dependency list read.
    QSet<QString> compiladas;
    for (const TCompilacion& c : lecturas.Compilaciones)
        if (!c.Leidos.isEmpty()) compiladas.insert(c.Carpeta);
    for (auto it = UsosPermitidos().cbegin(); it != UsosPermitidos().cend(); ++it)
        EXPECT_TRUE(compiladas.contains(it.key())) << "no object of the folder \"" << it.key().toStdString() << "\"";
    const QStringList contra = LecturasContraCapas(lecturas.Compilaciones);
    EXPECT_TRUE(contra.isEmpty()) << Lista(contra);
}

TEST(Capas, SrcHoldsNoSymbolicLinks) { EXPECT_EQ(Lista(EnlacesSimbolicos(QStringLiteral(ZERIVA_SOURCE_DIR "/src"))), ""); }

// From the includes as written and, joined to them, from what the compiler read.
TEST(Capas, TheIncludeCyclesAreExactlyTheKnownOnes) {
    TGrafo grafo = Grafo(LeerIncludes(QStringLiteral(ZERIVA_SOURCE_DIR "/src")));
    const TLecturas lecturas = LeerLecturas(QStringLiteral(ZERIVA_BUILD_DIR), QStringLiteral(ZERIVA_SOURCE_DIR "/src"));
    ASSERT_TRUE(lecturas.Errores.isEmpty()) << Lista(lecturas.Errores);
    Unir(grafo, lecturas.Compilaciones);
    const QStringList distintos = CiclosDistintos(grafo, CiclosConocidos());
    EXPECT_TRUE(distintos.isEmpty()) << Lista(distintos);
}

// The checks on a small tree of their own: what they must catch, and what must pass.
TEST(Capas, TheChecksCatchUpwardIncludesAndEveryChangeOfACycle) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Each include as written: <...> as it is, anything else quoted.
    const auto escribir = [&](const QString& fichero, const QStringList& incluye) {
        ASSERT_TRUE(QDir(dir.path()).mkpath(QFileInfo(fichero).path()));
        QByteArray texto;
        for (const QString& i : incluye)
            texto += (QStringLiteral("#include ") +
                      (i.startsWith(QLatin1Char('<')) ? i : QLatin1Char('"') + i + QLatin1Char('"')) + QLatin1Char('\n'))
                         .toUtf8();
        Escribir(dir.filePath(fichero), texto + "#include <QString>\n#include \"generado.moc\"\n");
    };
    escribir("common/A.h", {});
    escribir("common/A.cpp", {"common/A.h", "B.h"});  // by the including file's folder
    escribir("common/B.h", {"<common/A.h>"});
    escribir("common/B.cpp", {"common/B.h"});
    escribir("common/C.h", {});
    escribir("platform/P.h", {});
    escribir("platform/P.cpp", {"platform/P.h", "<common/A.h>"});
    escribir("form/F.h", {"common/A.h", "pdf/D.h"});  // pdf by way of the printout
    escribir("pdf/D.h", {});
    // Past the build's include folders: by the file's folder, and through the links of src/'s folders.
    escribir("framework/W.cpp", {"common/A.h", "../form/F.h", "<../form/form/F.h>"});
    const QList<TInclude> includes = LeerIncludes(dir.path());

    EXPECT_EQ(IncludesContraCapas(includes), QStringList({"framework/W.cpp:2: names a parent folder; include by src/",
                                                          "framework/W.cpp:3: names a parent folder; include by src/",
                                                          "platform/P.cpp:2: includes common/A.h"}));
    const TGrafo grafo = Grafo(includes);
    EXPECT_EQ(Ciclos(grafo), QList<QStringList>({{"common/A", "common/B"}}));
    EXPECT_EQ(CiclosDistintos(grafo, {{"common/B", "common/A"}}), QStringList());
    EXPECT_EQ(CiclosDistintos(grafo, {}), QStringList({"new cycle: common/A, common/B"}));
    // A module that left a known cycle, and a known cycle that is gone: the list must follow.
    EXPECT_EQ(CiclosDistintos(grafo, {{"common/A", "common/B", "common/C"}}),
              QStringList({"new cycle: common/A, common/B", "no longer a cycle: common/A, common/B, common/C"}));
    EXPECT_EQ(CiclosDistintos(grafo, {{"common/A", "common/B"}, {"platform/P", "common/C"}}),
              QStringList({"no longer a cycle: common/C, platform/P"}));
    // A module joining a known cycle.
    escribir("common/B.h", {"<common/A.h>", "common/C.h"});
    escribir("common/C.h", {"<common/B.h>"});
    EXPECT_EQ(CiclosDistintos(Grafo(LeerIncludes(dir.path())), {{"common/A", "common/B"}}),
              QStringList({"new cycle: common/A, common/B, common/C", "no longer a cycle: common/A, common/B"}));

    escribir("red/R.h", {"platform/P.h"});
    escribir("nueva/N.h", {"common/A.h"});
    EXPECT_EQ(IncludesContraCapas(LeerIncludes(dir.path())),
              QStringList({"framework/W.cpp:2: names a parent folder; include by src/",
                           "framework/W.cpp:3: names a parent folder; include by src/",
                           "nueva/N.h: the folder \"nueva\" has no place in the layer order",
                           "platform/P.cpp:2: includes common/A.h", "red/R.h:1: includes platform/P.h"}));
}

// What the compiler read, on a small tree of its own built as the build lays it out (each folder's
// include folder of links, build/capas/<folder>/) and compiled with the build's compiler: every way
// of reaching a form header from the framework that the text of the includes hides, each caught.
TEST(Capas, TheCompilerViewCatchesEveryIncludeTheTextHides) {
    const QMap<QString, TOrden> ordenes =
        OrdenesPorCarpeta(QStringLiteral(ZERIVA_BUILD_DIR), QStringLiteral(ZERIVA_SOURCE_DIR "/src"));
    ASSERT_TRUE(ordenes.contains(QStringLiteral("framework")));
    const QString compilador = ordenes.value(QStringLiteral("framework")).Programa;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString t = dir.path();
    const auto escribir = [&](const QString& fichero, const QByteArray& texto) {
        ASSERT_TRUE(QDir(t).mkpath(QFileInfo(fichero).path()));
        Escribir(t + QLatin1Char('/') + fichero, texto);
    };
    const QByteArray arriba = "\"../../form/form/IndiceAnexos.h\"";
    escribir("src/form/IndiceAnexos.h", "#pragma once\n");
    escribir("src/common/C.h", "#pragma once\n");
    escribir("src/framework/Bien.cpp", "#include \"common/C.h\"\n#include <common/C.h>\n");
    // Through the framework's links, up to the form's: the text sees this one.
    escribir("src/framework/Padre.cpp", "#include " + arriba + "\n");
    escribir("src/framework/Macro.cpp", "#define ZERIVA_ARRIBA " + arriba + "\n#include ZERIVA_ARRIBA\n");
    escribir("src/framework/Comentario.cpp", "/**/ #include " + arriba + "\n");
    escribir("src/framework/Empalme.cpp", "#inc\\\nlude " + arriba + "\n");
    escribir("src/framework/Digrafo.cpp", "%:include " + arriba + "\n");
    ASSERT_TRUE(QFile::link(QStringLiteral("../form/IndiceAnexos.h"), t + QStringLiteral("/src/framework/Alias.h")));
    escribir("src/framework/Enlace.cpp", "#include \"framework/Alias.h\"\n");
    escribir("src/framework/Extra.cpp", "#include <IndiceAnexos.h>\n");
    escribir("src/framework/Capa.cpp", "#include \"form/IndiceAnexos.h\"\n");
    escribir("build/generados/Generado.h", "#include \"" + QFile::encodeName(t) + "/src/form/IndiceAnexos.h\"\n");
    escribir("src/framework/Generada.cpp", "#include <Generado.h>\n");
    // A source the build generates into the framework's library (as moc does).
    escribir("build/framework_autogen/mocs.cpp", "#include \"../capas/form/form/IndiceAnexos.h\"\n");
    // A test sees the whole of src/.
    escribir("tests/prueba.cpp", "#include \"form/IndiceAnexos.h\"\n");
    // A cycle only the compiler sees: A reaches B through a macro.
    escribir("src/common/A.h", "#pragma once\n#define ZERIVA_B \"common/B.h\"\n#include ZERIVA_B\n");
    escribir("src/common/B.h", "#pragma once\n#include \"common/A.h\"\n");
    escribir("src/common/A.cpp", "#include \"common/A.h\"\n");
    escribir("src/common/B.cpp", "#include \"common/B.h\"\n");

    // The include folders of links, as the build lays them.
    const auto enlazar = [&](const QString& capa, const QString& carpeta) {
        const QString destino = QStringLiteral("%1/build/capas/%2/%3").arg(t, capa, carpeta);
        ASSERT_TRUE(QDir().mkpath(destino));
        for (const QString& x : QDir(t + QStringLiteral("/src/") + carpeta).entryList(QDir::Files | QDir::System))
            ASSERT_TRUE(QFile::link(QStringLiteral("%1/src/%2/%3").arg(t, carpeta, x), destino + QLatin1Char('/') + x));
    };
    enlazar("framework", "framework");
    enlazar("framework", "common");
    enlazar("common", "common");
    enlazar("form", "form");
    const QString capaFramework = QStringLiteral("-I%1/build/capas/framework").arg(t);
    const QString capaCommon = QStringLiteral("-I%1/build/capas/common").arg(t);
    const QList<std::pair<QString, QStringList>> compilaciones = {
        {"build/capas/framework/framework/Bien.cpp", {capaFramework}},
        {"build/capas/framework/framework/Padre.cpp", {capaFramework}},
        {"build/capas/framework/framework/Macro.cpp", {capaFramework}},
        {"build/capas/framework/framework/Comentario.cpp", {capaFramework}},
        {"build/capas/framework/framework/Empalme.cpp", {capaFramework}},
        {"build/capas/framework/framework/Digrafo.cpp", {capaFramework}},
        {"build/capas/framework/framework/Enlace.cpp", {capaFramework}},
        // An include folder added for one library or one file.
        {"build/capas/framework/framework/Extra.cpp", {capaFramework, "-I", t + QStringLiteral("/src/form")}},
        {"build/capas/framework/framework/Generada.cpp", {capaFramework, "-I" + t + QStringLiteral("/build/generados")}},
        {"build/framework_autogen/mocs.cpp", {capaFramework}},
        // The form's include folder added to the framework's library.
        {"build/capas/framework/framework/Capa.cpp", {capaFramework, QStringLiteral("-I%1/build/capas/form").arg(t)}},
        {"tests/prueba.cpp", {"-I" + t + QStringLiteral("/src")}},
        {"build/capas/common/common/A.cpp", {capaCommon}},
        {"build/capas/common/common/B.cpp", {capaCommon}},
    };
    // The compile commands as the build exports them, and the objects compiled with them and -MD.
    QJsonArray ordenesFixture;
    std::vector<std::unique_ptr<QProcess>> procesos;
    for (const auto& [fuente, opciones] : compilaciones) {
        const QString objeto = QStringLiteral("CMakeFiles/fixture.dir/") + QFileInfo(fuente).fileName() + QStringLiteral(".o");
        const QStringList salida = {QStringLiteral("-o"), objeto, QStringLiteral("-c"), t + QLatin1Char('/') + fuente};
        ordenesFixture.append(
            QJsonObject{{"directory", t + QStringLiteral("/build")},
                        {"file", t + QLatin1Char('/') + fuente},
                        {"arguments", QJsonArray::fromStringList(QStringList{compilador} + opciones + salida)}});
        ASSERT_TRUE(QDir().mkpath(t + QStringLiteral("/build/CMakeFiles/fixture.dir")));
        auto& p = procesos.emplace_back(std::make_unique<QProcess>());
        p->setWorkingDirectory(t + QStringLiteral("/build"));
        p->start(compilador, opciones +
                                 QStringList{QStringLiteral("-MD"), QStringLiteral("-MT"), objeto, QStringLiteral("-MF"),
                                             objeto + QStringLiteral(".d")} +
                                 salida);
    }
    for (const auto& p : procesos) {
        ASSERT_TRUE(p->waitForFinished(60000));
        ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    escribir("build/compile_commands.json", QJsonDocument(ordenesFixture).toJson());

    const QString src = t + QStringLiteral("/src"), build = t + QStringLiteral("/build");
    // The text of the includes sees only those written plainly.
    const QList<TInclude> includes = LeerIncludes(src);
    EXPECT_EQ(IncludesContraCapas(includes), QStringList({"framework/Capa.cpp:1: includes form/IndiceAnexos.h",
                                                          "framework/Padre.cpp:1: names a parent folder; include by src/"}));
    const TLecturas lecturas = LeerLecturas(build, src);
    EXPECT_EQ(lecturas.Errores, QStringList());
    EXPECT_EQ(Lista(LecturasContraCapas(lecturas.Compilaciones)),
              Lista({
                  "build/framework_autogen/mocs.cpp: includes form/IndiceAnexos.h",
                  "framework/Capa.cpp: compiled through the include folders of framework, form",
                  "framework/Capa.cpp: includes form/IndiceAnexos.h",
                  "framework/Comentario.cpp: includes form/IndiceAnexos.h",
                  "framework/Digrafo.cpp: includes form/IndiceAnexos.h",
                  "framework/Empalme.cpp: includes form/IndiceAnexos.h",
                  "framework/Enlace.cpp: includes form/IndiceAnexos.h",
                  "framework/Extra.cpp: includes form/IndiceAnexos.h",
                  "framework/Generada.cpp: includes form/IndiceAnexos.h",
                  "framework/Macro.cpp: includes form/IndiceAnexos.h",
                  "framework/Padre.cpp: includes form/IndiceAnexos.h",
              }));
    EXPECT_EQ(EnlacesSimbolicos(src), QStringList({"framework/Alias.h: a symbolic link; src/ holds the files themselves"}));
    TGrafo grafo = Grafo(includes);
    EXPECT_EQ(Ciclos(grafo), QList<QStringList>());
    Unir(grafo, lecturas.Compilaciones);
    EXPECT_EQ(Ciclos(grafo), QList<QStringList>({{"common/A", "common/B"}}));

    // A dependency list missing, or older than a file it names, is no view of the code as it is.
    ASSERT_TRUE(QFile::remove(build + QStringLiteral("/CMakeFiles/fixture.dir/Padre.cpp.o.d")));
    QFile bien(src + QStringLiteral("/framework/Bien.cpp"));
    ASSERT_TRUE(bien.open(QIODevice::ReadWrite));
    ASSERT_TRUE(bien.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
    bien.close();
    EXPECT_EQ(
        LeerLecturas(build, src).Errores,
        QStringList({"framework/Bien.cpp: its dependency list is out of date; build before the test",
                     "framework/Padre.cpp: no dependency list (CMakeFiles/fixture.dir/Padre.cpp.o.d); build before the test"}));
}

// The build's include paths, through its own compile commands: from each folder's sources a header
// of another folder is found, angled or quoted, exactly when the layer order lets the folder use
// it; and an upward include in a framework source, angled, quoted or by its parent folder, does not
// compile.
TEST(Capas, TheBuildLetsEachFolderSeeOnlyTheFoldersItMayInclude) {
    const QString src = QStringLiteral(ZERIVA_SOURCE_DIR "/src");
    const QMap<QString, TOrden> ordenes = OrdenesPorCarpeta(QStringLiteral(ZERIVA_BUILD_DIR), src);
    const QMap<QString, QString> cabeceras = UnaCabeceraPorCarpeta(src);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray sonda;
    for (auto it = cabeceras.cbegin(); it != cabeceras.cend(); ++it)
        sonda +=
            QStringLiteral(
                "#if __has_include(<%2>)\nzeriva_angular_%1\n#endif\n#if __has_include(\"%2\")\nzeriva_comillas_%1\n#endif\n")
                .arg(it.key(), it.value())
                .toUtf8();
    const QString fuente = dir.filePath(QStringLiteral("sonda.cpp"));
    Escribir(fuente, sonda);

    QMap<QString, std::shared_ptr<QProcess>> procesos;
    for (auto it = UsosPermitidos().cbegin(); it != UsosPermitidos().cend(); ++it) {
        if (!ordenes.contains(it.key())) {
            ADD_FAILURE() << "no compile command for the folder \"" << it.key().toStdString() << "\"";
            continue;
        }
        procesos.insert(it.key(), Compilar(ordenes.value(it.key()), {QStringLiteral("-E")}, fuente));
    }
    static const QRegularExpression marca(QStringLiteral(R"(zeriva_(angular|comillas)_(\w+))"));
    for (auto it = procesos.cbegin(); it != procesos.cend(); ++it) {
        QProcess& p = *it.value();
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            ADD_FAILURE() << "the probe of \"" << it.key().toStdString()
                          << "\" did not run: " << p.readAllStandardError().toStdString();
            continue;
        }
        QStringList vistas, esperadas;
        for (auto m = marca.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); m.hasNext();) {
            const QRegularExpressionMatch c = m.next();
            vistas << c.captured(2) + QLatin1Char(' ') + c.captured(1);
        }
        const QSet<QString> alcanzables = Alcanzables(it.key());
        for (auto c = cabeceras.cbegin(); c != cabeceras.cend(); ++c) {
            if (alcanzables.contains(c.key())) esperadas << c.key() + QStringLiteral(" angular");
            // src/main.cpp finds every folder quoted, beside it: the scan of the sources holds it.
            if (alcanzables.contains(c.key()) || it.key().isEmpty()) esperadas << c.key() + QStringLiteral(" comillas");
        }
        vistas.sort();
        esperadas.sort();
        EXPECT_EQ(Lista(vistas), Lista(esperadas)) << "the folders the build lets \"" << it.key().toStdString() << "\" include";
    }

    ASSERT_TRUE(ordenes.contains(QStringLiteral("framework")));
    for (const char* include :
         {"#include <form/UZEMVO.h>\n", "#include \"form/UZEMVO.h\"\n", "#include \"../form/UZEMVO.h\"\n"}) {
        const QString arriba = dir.filePath(QStringLiteral("arriba.cpp"));
        Escribir(arriba, include);
        const std::unique_ptr<QProcess> p =
            Compilar(ordenes.value(QStringLiteral("framework")), {QStringLiteral("-fsyntax-only")}, arriba);
        ASSERT_TRUE(p->waitForFinished(60000));
        const QString error = QString::fromUtf8(p->readAllStandardError());
        EXPECT_NE(p->exitCode(), 0) << include;
        EXPECT_TRUE(error.contains(QLatin1String("form/UZEMVO.h")) &&
                    (error.contains(QLatin1String("No such file")) || error.contains(QLatin1String("file not found"))))
            << error.toStdString();
    }
}

}  // namespace
