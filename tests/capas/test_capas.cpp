// The include order between the source folders and the include cycles between modules, read from
// the `#include "..."` lines of src/. Every library has all of src/ on its include path, so an
// include against the order compiles; this test is what keeps the layers apart.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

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

// The include cycles between modules that the code has today. Breaking one, or part of one,
// passes; a module joining a cycle, or a cycle elsewhere, fails.
const QList<QStringList>& CiclosConocidos() {
    static const QList<QStringList> ciclos = {
        {"form/Bloqueo", "form/Indicadores", "form/MemoriaAdjunta", "form/ReglasEmpresa", "form/ReglasPresupuesto",
         "form/ReglasZEMVO", "form/UParticipantes", "form/UZEMVO", "form/Validacion"},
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
    QString Incluido;  // the included file, relative to src/
};

QString Carpeta(const QString& relativo) {
    const int barra = relativo.indexOf(QLatin1Char('/'));
    return barra < 0 ? QString() : relativo.left(barra);
}
// A module is a .h/.cpp pair: the path without its extension.
QString Modulo(const QString& relativo) { return relativo.left(relativo.lastIndexOf(QLatin1Char('.'))); }

// Every quoted include of the sources under `src` that names one of them, by src/ or by the
// including file's folder; the others (generated files) are no part of the layers.
QList<TInclude> LeerIncludes(const QString& src) {
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"));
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
            QString incluido;
            if (QFileInfo::exists(raiz.filePath(nombre))) incluido = QDir::cleanPath(nombre);
            else if (const QString junto = QFileInfo(fichero).path() + QLatin1Char('/') + nombre;
                     QFileInfo::exists(raiz.filePath(junto)))
                incluido = QDir::cleanPath(junto);
            else continue;
            r.push_back({fichero, linea, incluido});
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

// The cycles that lie within no known one.
QStringList CiclosNuevos(const QList<TInclude>& includes, const QList<QStringList>& conocidos) {
    QStringList r;
    for (const QStringList& c : Ciclos(includes)) {
        const QSet<QString> ciclo(c.cbegin(), c.cend());
        const bool conocido = std::any_of(conocidos.cbegin(), conocidos.cend(), [&](const QStringList& k) {
            return QSet<QString>(k.cbegin(), k.cend()).contains(ciclo);
        });
        if (!conocido) r << c.join(QStringLiteral(", "));
    }
    return r;
}

std::string Lista(const QStringList& l) { return l.join(QLatin1Char('\n')).toStdString(); }

TEST(Capas, TheSourcesIncludeOnlyDownTheLayerOrder) {
    const QList<TInclude> includes = LeerIncludes(QStringLiteral(ZERIVA_SOURCE_DIR "/src"));
    // The scan found the program's includes at all.
    ASSERT_GT(includes.size(), 1000);
    const QStringList contra = IncludesContraCapas(includes);
    EXPECT_TRUE(contra.isEmpty()) << Lista(contra);
}

TEST(Capas, NoModuleJoinsAnIncludeCycleBeyondTheKnownOnes) {
    const QStringList nuevos = CiclosNuevos(LeerIncludes(QStringLiteral(ZERIVA_SOURCE_DIR "/src")), CiclosConocidos());
    EXPECT_TRUE(nuevos.isEmpty()) << Lista(nuevos);
}

// The two checks on a small tree of their own: what they must catch, and what must pass.
TEST(Capas, TheChecksCatchAnUpwardIncludeAndANewCycleAndPassAShrunkOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto escribir = [&](const QString& fichero, const QStringList& incluye) {
        ASSERT_TRUE(QDir(dir.path()).mkpath(QFileInfo(fichero).path()));
        QFile f(dir.filePath(fichero));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QString& i : incluye) f.write(QStringLiteral("#include \"%1\"\n").arg(i).toUtf8());
        f.write("#include <QString>\n#include \"generado.moc\"\n");
    };
    escribir("common/A.h", {});
    escribir("common/A.cpp", {"common/A.h", "B.h"});  // by the including file's folder
    escribir("common/B.h", {"common/A.h"});
    escribir("common/B.cpp", {"common/B.h"});
    escribir("platform/P.h", {});
    escribir("platform/P.cpp", {"platform/P.h", "common/A.h"});
    escribir("form/F.cpp", {"common/A.h", "pdf/D.h"});  // pdf by way of the printout
    escribir("pdf/D.h", {});
    const QList<TInclude> includes = LeerIncludes(dir.path());

    EXPECT_EQ(IncludesContraCapas(includes), QStringList({"platform/P.cpp:2: includes common/A.h"}));
    EXPECT_EQ(Ciclos(includes), QList<QStringList>({{"common/A", "common/B"}}));
    EXPECT_EQ(CiclosNuevos(includes, {{"common/A", "common/B", "common/C"}}), QStringList());
    EXPECT_EQ(CiclosNuevos(includes, {{"common/A", "common/C"}}), QStringList({"common/A, common/B"}));

    escribir("red/R.h", {"platform/P.h"});
    escribir("nueva/N.h", {"common/A.h"});
    EXPECT_EQ(IncludesContraCapas(LeerIncludes(dir.path())),
              QStringList({"nueva/N.h: the folder \"nueva\" has no place in the layer order",
                           "platform/P.cpp:2: includes common/A.h", "red/R.h:1: includes platform/P.h"}));
}

}  // namespace
