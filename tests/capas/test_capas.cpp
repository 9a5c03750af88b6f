// The include order between the source folders and the include cycles between modules, read from
// the `#include` lines of src/, and the include paths the build gives each folder's library. The
// build lets a library see only its own folder and those below it, and compiles its sources where
// their parent folder holds no other, so that an upward include does not compile, by src/ or by the
// file's parent folder ("../form/X.h"). What climbs further, or names a path outside src/, this
// test refuses.
#include <QDir>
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

// The include cycles between modules: each strongly connected set of two or more, sorted.
QList<QStringList> Ciclos(const QList<TInclude>& includes) {
    QMap<QString, QSet<QString>> aristas;
    for (const TInclude& i : includes) {
        if (i.Incluido.isEmpty()) continue;
        const QString de = Modulo(i.Fichero), a = Modulo(i.Incluido);
        aristas[a];
        if (de != a) aristas[de].insert(a);
    }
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
QStringList CiclosDistintos(const QList<TInclude>& includes, QList<QStringList> conocidos) {
    for (QStringList& k : conocidos) k.sort();
    QStringList r;
    const QList<QStringList> ciclos = Ciclos(includes);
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
        QStringList args;
        if (e.contains(QStringLiteral("arguments")))
            for (const QJsonValue& a : e.value(QStringLiteral("arguments")).toArray()) args << a.toString();
        else args = PalabrasShell(e.value(QStringLiteral("command")).toString());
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

TEST(Capas, TheIncludeCyclesAreExactlyTheKnownOnes) {
    const QStringList distintos = CiclosDistintos(LeerIncludes(QStringLiteral(ZERIVA_SOURCE_DIR "/src")), CiclosConocidos());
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
    EXPECT_EQ(Ciclos(includes), QList<QStringList>({{"common/A", "common/B"}}));
    EXPECT_EQ(CiclosDistintos(includes, {{"common/B", "common/A"}}), QStringList());
    EXPECT_EQ(CiclosDistintos(includes, {}), QStringList({"new cycle: common/A, common/B"}));
    // A module that left a known cycle, and a known cycle that is gone: the list must follow.
    EXPECT_EQ(CiclosDistintos(includes, {{"common/A", "common/B", "common/C"}}),
              QStringList({"new cycle: common/A, common/B", "no longer a cycle: common/A, common/B, common/C"}));
    EXPECT_EQ(CiclosDistintos(includes, {{"common/A", "common/B"}, {"platform/P", "common/C"}}),
              QStringList({"no longer a cycle: common/C, platform/P"}));
    // A module joining a known cycle.
    escribir("common/B.h", {"<common/A.h>", "common/C.h"});
    escribir("common/C.h", {"<common/B.h>"});
    EXPECT_EQ(CiclosDistintos(LeerIncludes(dir.path()), {{"common/A", "common/B"}}),
              QStringList({"new cycle: common/A, common/B, common/C", "no longer a cycle: common/A, common/B"}));

    escribir("red/R.h", {"platform/P.h"});
    escribir("nueva/N.h", {"common/A.h"});
    EXPECT_EQ(IncludesContraCapas(LeerIncludes(dir.path())),
              QStringList({"framework/W.cpp:2: names a parent folder; include by src/",
                           "framework/W.cpp:3: names a parent folder; include by src/",
                           "nueva/N.h: the folder \"nueva\" has no place in the layer order",
                           "platform/P.cpp:2: includes common/A.h", "red/R.h:1: includes platform/P.h"}));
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
