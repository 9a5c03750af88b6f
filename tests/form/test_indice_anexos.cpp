// The stored annexes as the totals read them: as the annex's one reader reads them (a name in any
// letter case, its first field or table counting), and each reading gives what the document holds
// now, whether it changed through the binding or had elements put back by hand.
#include "form/IndiceAnexos.h"

#include <QDomDocument>
#include <QSet>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

const std::vector<QString> kNombres = {QStringLiteral("Imp7"), QStringLiteral("indtotal")};

TXMLAnexoType Anexo(const TXMLAnexosType& anexos, const QString& id, const QList<std::pair<QString, QString>>& campos) {
    const TXMLAnexoType a = anexos.Add();
    a.Set_Id(id);
    for (const auto& [n, v] : campos) {
        const TXMLCampoType c = a.Get_Datos_anexo().Get_Campos().Add();
        c.Set_Nombre(n);
        c.Set_Valor(v);
    }
    return a;
}

// "id: name=value name=value | id: ..." with the names given by their place.
QString Leido(TIndiceAnexos& indice, const TXMLAnexosType& anexos) {
    QStringList partes;
    const TIndiceAnexos::TLectura leidos = indice.Anexos(anexos);
    for (const TIndiceAnexos::TAnexo& a : *leidos) {
        QString p = a.Id + QLatin1Char(':');
        for (const TIndiceAnexos::TCampo& c : a.Campos)
            p += QLatin1Char(' ') + kNombres[size_t(c.Nombre)] + QLatin1Char('=') + c.Valor;
        partes << p;
    }
    return partes.join(QStringLiteral(" | "));
}

}  // namespace

TEST(IndiceAnexos, EveryReadingGivesWhatTheDocumentHoldsNow) {
    struct Caso {
        const char* que;
        std::function<void(const TXMLAnexosType&, const QDomElement& copiaAnexos, const QDomElement& copiaCampos)> cambio;
        QString despues;
    };
    const QString antes = QStringLiteral("1: Imp7=1,00 indtotal=2,00 | pag1: indtotal=9,00");
    const Caso casos[] = {
        {"nothing changed", [](auto&, auto&, auto&) {}, antes},
        {"a value set through the binding",
         [](const TXMLAnexosType& a, auto&, auto&) {
             TXMLCampoType(a.Get_Anexo(0).Get_Datos_anexo().Get_Campos().Item(2)).Set_Valor("4,00");
         },
         QStringLiteral("1: Imp7=1,00 indtotal=4,00 | pag1: indtotal=9,00")},
        {"a field renamed in place, in other letter case",
         [](const TXMLAnexosType& a, auto&, auto&) {
             TXMLCampoType(a.Get_Anexo(0).Get_Datos_anexo().Get_Campos().Item(1)).Set_Nombre("INDTOTAL");
         },
         QStringLiteral("1: Imp7=1,00 indtotal=8,00 | pag1: indtotal=9,00")},
        {"an annex added",
         [](const TXMLAnexosType& a, auto&, auto&) {
             Anexo(a, "2", {{"Imp7", "6,00"}});
         },
         antes + QStringLiteral(" | 2: Imp7=6,00")},
        {"an annex's fields cleared",
         [](const TXMLAnexosType& a, auto&, auto&) { a.Get_Anexo(1).Get_Datos_anexo().Get_Campos().Clear(); },
         QStringLiteral("1: Imp7=1,00 indtotal=2,00 | pag1:")},
        {"an annex's fields put back by hand from a copy",
         [](const TXMLAnexosType& a, auto&, const QDomElement& copia) {
             QDomElement datos = a.Get_Anexo(0).Get_Datos_anexo().Elemento();
             datos.replaceChild(copia, datos.firstChildElement("campos"));
         },
         QStringLiteral("1: Imp7=7,00 | pag1: indtotal=9,00")},
        {"the annexes put back by hand from a copy",
         [](const TXMLAnexosType& a, const QDomElement& copia, auto&) {
             a.Elemento().parentNode().replaceChild(copia, a.Elemento());
         },
         QStringLiteral("1: Imp7=1,00")},
    };
    for (const Caso& k : casos) {
        QDomDocument doc;
        doc.setContent(QByteArray("<solicitud><datos><anexos/></datos></solicitud>"));
        TXMLAnexosType anexos = GetSolicitud(doc).Get_Datos().Get_Anexos();
        // The copies exist before the first reading: putting them back changes nothing the binding counts.
        TXMLAnexosType copiaAnexos(doc.createElement("anexos"));
        Anexo(copiaAnexos, "1", {{"Imp7", "1,00"}});
        const TXMLCamposType copiaCampos(doc.createElement("campos"));
        {
            const TXMLCampoType c = copiaCampos.Add();
            c.Set_Nombre("Imp7");
            c.Set_Valor("7,00");
        }
        Anexo(anexos, "1", {{"Imp7", "1,00"}, {"altre", "8,00"}, {"indtotal", "2,00"}, {"Imp7", "3,00"}});
        Anexo(anexos, "pag1", {{"indtotal", "9,00"}});
        TIndiceAnexos indice(kNombres);
        ASSERT_EQ(Leido(indice, anexos).toStdString(), antes.toStdString()) << k.que;
        k.cambio(anexos, copiaAnexos.Elemento(), copiaCampos.Elemento());
        anexos = GetSolicitud(doc).Get_Datos().Get_Anexos();
        EXPECT_EQ(Leido(indice, anexos).toStdString(), k.despues.toStdString()) << k.que;
    }
    // No document: no annexes.
    TIndiceAnexos indice(kNombres);
    EXPECT_TRUE(indice.Anexos(TXMLAnexosType())->empty());
}

// The tables of the names given, each with every stored row, its first table in any letter case
// counting, follow a cell set through the binding and an annex's tables put back by hand; tables of
// other names are not read.
TEST(IndiceAnexos, TablesFollowTheirCellsAndTheirElements) {
    QDomDocument doc;
    doc.setContent(QByteArray("<solicitud><datos><anexos/></datos></solicitud>"));
    const TXMLAnexosType anexos = GetSolicitud(doc).Get_Datos().Get_Anexos();
    const TXMLAnexoType a = Anexo(anexos, "1", {});
    auto tabla = [](const TXMLTablasType& tablas, const QString& id, const QList<QStringList>& filas) {
        const TXMLTablaType t = tablas.Add();
        t.Set_Id(id);
        for (const QStringList& f : filas) {
            const TXMLFilaType fila = t.Get_Filas().Add();
            for (const QString& c : f) fila.Add(c);
        }
    };
    const TXMLTablasType copia(doc.createElement("tablas"));
    tabla(copia, "gper", {{"x"}});
    tabla(a.Get_Datos_anexo().Get_Tablas(), "altra", {{"no"}});
    tabla(a.Get_Datos_anexo().Get_Tablas(), "gper", {{"R", "1,00"}, {""}});
    tabla(a.Get_Datos_anexo().Get_Tablas(), "GCOL", {{"c"}});
    tabla(a.Get_Datos_anexo().Get_Tablas(), "GPER", {{"no"}});
    TIndiceAnexos indice({}, {QStringLiteral("gcol"), QStringLiteral("gper")});
    auto leido = [&] {
        const TIndiceAnexos::TLectura l = indice.Anexos(anexos);
        QStringList r;
        for (const TIndiceAnexos::TTabla& t : l->at(0).Tablas)
            for (const QStringList& f : t.Filas) r << QString::number(t.Nombre) + QLatin1Char(':') + f.join(QLatin1Char(','));
        return r.join(QStringLiteral(" | ")).toStdString();
    };
    EXPECT_EQ(leido(), "1:R,1,00 | 1: | 0:c");
    TXMLFilaType(a.Get_Datos_anexo().Get_Tablas().Get_Tabla(1).Get_Filas().Item(0)).Add("A1");
    EXPECT_EQ(leido(), "1:R,1,00,A1 | 1: | 0:c");
    QDomElement datos = a.Get_Datos_anexo().Elemento();
    datos.replaceChild(copia.Elemento(), datos.firstChildElement("tablas"));
    EXPECT_EQ(leido(), "1:x");
}

// Indices of different names share their walks: each reads what a walk of its own names alone
// gives, whichever of them walked, across changes and across two documents read in turn.
TEST(IndiceAnexos, IndicesOfOtherNamesReadWhatTheirOwnWalkGives) {
    // What the document holds for those names, read by hand: each name's first field in any letter
    // case, in the order of the names (a name given twice by its last place); each table's first.
    auto propio = [](const TXMLAnexosType& anexos, const std::vector<QString>& nombres, const std::vector<QString>& tablas) {
        QStringList partes;
        for (const QDomElement& e : anexos.Items()) {
            const TXMLAnexoType a(e);
            QString p = a.Get_Id() + QLatin1Char(':');
            const QList<QDomElement> campos = a.Get_Datos_anexo().Get_Campos().Items();
            for (size_t n = 0; n < nombres.size(); ++n) {
                if (std::find(nombres.begin() + qsizetype(n) + 1, nombres.end(), nombres[n]) != nombres.end()) continue;
                for (const QDomElement& c : campos) {
                    const TXMLCampoType campo(c);
                    if (campo.Get_Nombre().compare(nombres[n], Qt::CaseInsensitive) != 0) continue;
                    p += QStringLiteral(" %1=%2").arg(n).arg(campo.Get_Valor());
                    break;
                }
            }
            QSet<QString> vistas;
            if (!tablas.empty())
                for (const QDomElement& t : a.Get_Datos_anexo().Get_Tablas().Items()) {
                    const TXMLTablaType tabla(t);
                    const QString id = tabla.Get_Id().toLower();
                    const auto it = std::find(tablas.begin(), tablas.end(), id);
                    if (it == tablas.end() || vistas.contains(id)) continue;
                    vistas.insert(id);
                    p += QStringLiteral(" t%1").arg(it - tablas.begin());
                    for (const QDomElement& f : tabla.Get_Filas().Items())
                        p += QLatin1Char('[') + TXMLFilaType(f).Columnas().join(QLatin1Char(',')) + QLatin1Char(']');
                }
            partes << p;
        }
        return partes.join(QStringLiteral(" | ")).toStdString();
    };
    auto leido = [](TIndiceAnexos& indice, const TXMLAnexosType& anexos) {
        QStringList partes;
        for (const TIndiceAnexos::TAnexo& a : *indice.Anexos(anexos)) {
            QString p = a.Id + QLatin1Char(':');
            for (const TIndiceAnexos::TCampo& c : a.Campos) p += QStringLiteral(" %1=%2").arg(c.Nombre).arg(c.Valor);
            for (const TIndiceAnexos::TTabla& t : a.Tablas) {
                p += QStringLiteral(" t%1").arg(t.Nombre);
                for (const QStringList& f : t.Filas) p += QLatin1Char('[') + f.join(QLatin1Char(',')) + QLatin1Char(']');
            }
            partes << p;
        }
        return partes.join(QStringLiteral(" | ")).toStdString();
    };
    QDomDocument docs[2];
    TXMLAnexosType anexos[2];
    for (int d = 0; d < 2; ++d) {
        docs[d].setContent(QByteArray("<solicitud><datos><anexos/></datos></solicitud>"));
        anexos[d] = GetSolicitud(docs[d]).Get_Datos().Get_Anexos();
        Anexo(anexos[d], "1",
              {{"Imp7", d ? "5,00" : "1,00"}, {"fitxempnom", "Empresa"}, {"indtotal", "2,00"}, {"ea5", "3,00"}});
        Anexo(anexos[d], "2", {{"EA5", "4,00"}, {"Imp7", "6,00"}, {"ea5", "5,00"}, {"imp7", "7,00"}});
        const TXMLTablaType t = anexos[d].Get_Anexo(0).Get_Datos_anexo().Get_Tablas().Add();
        t.Set_Id("gper");
        TXMLFilaType fila = t.Get_Filas().Add();
        fila.Add("R");
        fila.Add(d ? "8,00" : "7,00");
    }
    const std::vector<QString> nombresA = {QStringLiteral("Imp7"), QStringLiteral("indtotal")};
    const std::vector<QString> nombresB = {QStringLiteral("fitxempnom"), QStringLiteral("ea5"), QStringLiteral("Imp7"),
                                           QStringLiteral("ea5")};
    const std::vector<QString> tablasA = {QStringLiteral("gcol"), QStringLiteral("gper")};
    TIndiceAnexos a(nombresA, tablasA), b(nombresB), c(nombresB);
    const std::function<void()> cambios[] = {
        [] {},
        [&] { TXMLCampoType(anexos[0].Get_Anexo(1).Get_Datos_anexo().Get_Campos().Item(0)).Set_Valor("9,00"); },
        [&] {
            Anexo(anexos[1], "3", {{"indtotal", "1,50"}, {"fitxempnom", "Altra"}});
        },
        [&] { TXMLFilaType(anexos[0].Get_Anexo(0).Get_Datos_anexo().Get_Tablas().Get_Tabla(0).Get_Filas().Item(0)).Add("A1"); },
        [&] { anexos[1].Get_Anexo(0).Get_Datos_anexo().Get_Campos().Clear(); },
    };
    int paso = 0;
    for (const auto& cambio : cambios) {
        cambio();
        for (int d = 0; d < 2; ++d) {
            // In both orders: the index with tables first, then after one without.
            TIndiceAnexos* orden[] = {d ? &b : &a, &c, d ? &a : &b};
            for (TIndiceAnexos* i : orden) {
                const bool conTablas = i == &a;
                EXPECT_EQ(leido(*i, anexos[d]),
                          propio(anexos[d], conTablas ? nombresA : nombresB, conTablas ? tablasA : std::vector<QString>{}))
                    << "step " << paso << ", document " << d << (conTablas ? ", with tables" : ", fields only");
            }
        }
        ++paso;
    }
}
