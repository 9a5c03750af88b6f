#pragma once
// A form for the generator's tests: controls held in plain maps, looked up in any letter case, and
// a data document whose participant annexes are written as the participant frame stores them.
#include "common/FicheroDatos.h"
#include "common/ULecturaFormulario.h"
#include "submission/UGeneradorXMLSolicitud.h"

#include <QDomDocument>
#include <QHash>
#include <QList>
#include <QStringList>
#include <gtest/gtest.h>

namespace prueba_envio {

class TFormularioMapa : public ILecturaFormulario {
public:
    void Edit(const QString& n, const QString& v) { Poner(n, TClase::Edit).Texto = v; }
    void Check(const QString& n, bool v) { Poner(n, TClase::Check).Marcado = v; }
    void Combo(const QString& n, const QString& v) { Poner(n, TClase::Combo).Texto = v; }
    void Memo(const QString& n, const QStringList& v) { Poner(n, TClase::Memo).Lineas = v; }
    // A grid: its title row first, then the body rows.
    void Rejilla(const QString& n, int columnas, const QList<QStringList>& cuerpo) {
        TControl& c = Poner(n, TClase::Rejilla);
        c.Columnas = columnas;
        c.Filas = QList<QStringList>{QStringList()} + cuerpo;
    }
    void Componente(const QString& n, TClase clase) { Poner(n, clase); }

    TClase Clase(const QString& n) const override { return F.contains(n.toLower()) ? F[n.toLower()].Clase : TClase::Ninguna; }
    QStringList Nombres() const override { return FOrden; }
    QString Texto(const QString& n) const override { return Control(n).Texto; }
    bool Marcado(const QString& n) const override { return Control(n).Marcado; }
    QString TextoCombo(const QString& n) const override { return Control(n).Texto; }
    QStringList ElementosCombo(const QString&) const override { return {}; }
    QStringList Lineas(const QString& n) const override { return Control(n).Lineas; }
    int Tag(const QString&) const override { return 0; }
    int Filas(const QString& n) const override {
        const TControl& c = Control(n);
        return c.Clase == TClase::Rejilla ? int(c.Filas.size()) : 0;
    }
    int Columnas(const QString& n) const override { return Control(n).Columnas; }
    QString Celda(const QString& n, int columna, int fila) const override {
        const TControl& c = Control(n);
        if (fila < 0 || fila >= c.Filas.size() || columna < 0 || columna >= c.Columnas) return {};
        return c.Filas[fila].value(columna);
    }

private:
    struct TControl {
        TClase Clase = TClase::Ninguna;
        QString Texto;
        bool Marcado = false;
        QStringList Lineas;
        int Columnas = 0;
        QList<QStringList> Filas;
    };
    TControl& Poner(const QString& n, TClase clase) {
        if (!F.contains(n.toLower())) FOrden << n;
        TControl& c = F[n.toLower()];
        c.Clase = clase;
        return c;
    }
    const TControl& Control(const QString& n) const {
        static const TControl vacio;
        auto it = F.find(n.toLower());
        return it == F.end() ? vacio : *it;
    }
    QHash<QString, TControl> F;
    QStringList FOrden;
};

// One participant annex as the frame stores it: fields by name, and tables whose stored rows are
// the grid's body rows plus the blank row after them, each with one cell more than the columns.
struct TAnexoPrueba {
    QString Id;
    QList<QPair<QString, QString>> Campos;
    QList<QPair<QString, QList<QStringList>>> Tablas;  // body rows only; the blank last row is added
};

inline void AnyadirAnexo(const TXMLSolicitudType& raiz, const TAnexoPrueba& a, int columnas = 11) {
    const TXMLAnexoType anexo = raiz.Get_Datos().Get_Anexos().Add();
    anexo.Set_Id(a.Id);
    const TXMLDatos_anexoType datos = anexo.Get_Datos_anexo();
    for (const auto& [nombre, valor] : a.Campos) {
        const TXMLCampoType c = datos.Get_Campos().Add();
        c.Set_Nombre(nombre);
        c.Set_Valor(valor);
    }
    for (const auto& [id, filas] : a.Tablas) {
        const TXMLTablaType t = datos.Get_Tablas().Add();
        t.Set_Id(id);
        for (const QStringList& f : filas + QList<QStringList>{QStringList()}) {
            const TXMLFilaType fila = t.Get_Filas().Add();
            for (int c = 0; c <= columnas; ++c) fila.Add(f.value(c));
        }
    }
}

// The written document, parsed back for the checks.
inline QDomDocument Leer(const QString& xml) {
    QDomDocument d;
    EXPECT_TRUE(d.setContent(xml));
    return d;
}

inline QStringList Hijos(const QDomElement& e) {
    QStringList l;
    for (QDomElement h = e.firstChildElement(); !h.isNull(); h = h.nextSiblingElement()) l << h.tagName();
    return l;
}

inline QList<QDomElement> Elementos(const QDomElement& padre, const QString& nombre) {
    QList<QDomElement> l;
    for (QDomElement h = padre.firstChildElement(nombre); !h.isNull(); h = h.nextSiblingElement(nombre)) l << h;
    return l;
}

// The text at a path of child names below an element ("fases/fase/nomfase").
inline QString En(const QDomElement& e, const QString& ruta) {
    QDomElement x = e;
    for (const QString& p : ruta.split(QLatin1Char('/'))) x = x.firstChildElement(p);
    return x.isNull() ? QStringLiteral("<absent>") : x.text();
}

}  // namespace prueba_envio
