#pragma once
// The work controls of the personnel pages in memory while a page set is built, read through the
// form's interface in place of the controls; the controls themselves get the last staff member's
// figures when the build ends (Volcar). Writing a widget per member and figure would cost more than
// the rest of the build.
#include "common/ULecturaFormulario.h"
#include "printout/ImpresionPaginas.h"
#include "printout/UPlantillas.h"

#include <QMap>
#include <QStringView>
#include <array>
#include <optional>
#include <vector>

class TTrabajoMemoria : public ILecturaFormulario, public IEspacioTrabajo {
public:
    explicit TTrabajoMemoria(const ILecturaFormulario& base) : B(base) {
        for (const char* g : {"gridImp", "gridImp2", "gridImp3"}) {
            TRejilla& r = Escribir(QString::fromLatin1(g));
            r.Columnas = B.Columnas(QLatin1String(g));
            QStringList titulos;
            for (int c = 0; c < r.Columnas; ++c) titulos << B.Celda(QLatin1String(g), c, 0);
            r.Filas = {titulos};
            for (int f = 1; f < B.Filas(QLatin1String(g)); ++f) {
                QStringList fila;
                for (int c = 0; c < r.Columnas; ++c) fila << B.Celda(QLatin1String(g), c, f);
                r.Filas << fila;
            }
        }
        for (const char* t : {"curriculum", "tot1", "tot2", "tot3", "tot4"})
            FTextos[QString::fromLatin1(t)] = B.Texto(QLatin1String(t));
    }

    // The form's controls take the figures held here, when any were written.
    void Volcar(IEspacioTrabajo& w) const {
        if (!FEscrito) return;
        for (const TRejilla& r : FRejillas) {
            const QString g = Nombre(r.Clave);
            w.VaciarGrid(g);
            for (qsizetype f = 1; f < r.Filas.size(); ++f)
                if (!(f == 1 && r.Filas.size() == 2 && EnBlanco(r.Filas[1]))) w.AnyadirFila(g, r.Filas[f]);
        }
        for (auto it = FTextos.cbegin(); it != FTextos.cend(); ++it) w.AsignarTexto(it.key(), it.value());
    }

    // A work grid's body rows at once, as FilasDeGrid reads them cell by cell through this reader;
    // none for a grid held by the form.
    std::optional<TFilasTexto> FilasRejilla(const QString& g) const {
        const TRejilla* r = Rejilla(g);
        if (!r) return std::nullopt;
        // Every row holds the grid's columns (the writes below pad or cut them), so it reads as it
        // is stored; a row that did not would be read cell by cell.
        for (qsizetype f = 1; f < r->Filas.size(); ++f)
            if (r->Filas[f].size() != qMax(r->Columnas, 0)) return FilasDeGrid(*this, g);
        return r->Filas.mid(1);
    }

    // ---- IEspacioTrabajo ----
    void VaciarGrid(const QString& grid) override {
        TRejilla& r = Escribir(grid);
        r.Filas = {r.Filas.value(0), QStringList(r.Columnas, QString())};
        FEscrito = true;
    }
    void AnyadirFila(const QString& grid, const QStringList& valores) override {
        TRejilla& r = Escribir(grid);
        QStringList fila = valores.mid(0, r.Columnas);
        while (fila.size() < r.Columnas) fila << QString();
        if (r.Filas.size() == 2 && EnBlanco(r.Filas[1])) r.Filas[1] = fila;
        else r.Filas << fila;
        FEscrito = true;
    }
    void AsignarTexto(const QString& control, const QString& texto) override {
        FTextos[control] = texto;
        FEscrito = true;
    }

    // ---- ILecturaFormulario: the work controls from here, everything else from the form ----
    TClase Clase(const QString& n) const override { return B.Clase(n); }
    QStringList Nombres() const override { return B.Nombres(); }
    QString Texto(const QString& n) const override {
        const auto it = FTextos.constFind(Nombre(n));
        return it != FTextos.cend() ? *it : B.Texto(n);
    }
    // A work control's text is the page set's own, never an amount field's.
    bool Importe(const QString& n) const override { return !FTextos.contains(Nombre(n)) && B.Importe(n); }
    bool Marcado(const QString& n) const override { return B.Marcado(n); }
    QString TextoCombo(const QString& n) const override { return B.TextoCombo(n); }
    QStringList ElementosCombo(const QString& n) const override { return B.ElementosCombo(n); }
    QStringList Lineas(const QString& n) const override {
        const auto it = FTextos.constFind(Nombre(n));
        return it != FTextos.cend() ? LineasMemo(*it) : B.Lineas(n);
    }
    int Tag(const QString& n) const override { return B.Tag(n); }
    int Filas(const QString& g) const override {
        const TRejilla* r = Rejilla(g);
        return r ? int(r->Filas.size()) : B.Filas(g);
    }
    int Columnas(const QString& g) const override {
        const TRejilla* r = Rejilla(g);
        return r ? r->Columnas : B.Columnas(g);
    }
    QString Celda(const QString& g, int c, int f) const override {
        const TRejilla* r = Rejilla(g);
        if (!r) return B.Celda(g, c, f);
        return f >= 0 && f < r->Filas.size() ? r->Filas[f].value(c) : QString();
    }
    // A form's grid as the form reads it whole; a work grid cell by cell, as above.
    QList<QStringList> FilasCuerpo(const QString& g) const override {
        return Rejilla(g) ? ILecturaFormulario::FilasCuerpo(g) : B.FilasCuerpo(g);
    }

private:
    struct TRejilla {
        QString Clave;  // the lower-cased name
        int Columnas = 0;
        QList<QStringList> Filas;  // row 0 the titles
    };
    static bool EnBlanco(const QStringList& fila) {
        for (const QString& c : fila)
            if (!c.isEmpty()) return false;
        return true;
    }
    // The grid of that name in any letter case, added when there is none.
    TRejilla& Escribir(const QString& grid) {
        // A work grid is found without a lower-cased copy of its name.
        if (const TRejilla* r = Rejilla(grid)) return const_cast<TRejilla&>(*r);
        const QString clave = grid.toLower();
        for (TRejilla& r : FRejillas)
            if (r.Clave == clave) return r;
        FRejillas.push_back({clave, 0, {}});
        return FRejillas.back();
    }
    // The work grid of that name in any letter case. A look-up per cell read: any other grid is
    // told apart by its length and first letter before a lower-cased copy is made.
    const TRejilla* Rejilla(const QString& g) const {
        if ((g.size() != 7 && g.size() != 8) || (g[0] != QLatin1Char('g') && g[0] != QLatin1Char('G'))) return nullptr;
        // The name as spelled in ASCII, lower-cased in place: no new string per cell read.
        std::array<char16_t, 8> minusculas{};
        bool ascii = true;
        for (qsizetype k = 0; k < g.size() && ascii; ++k) {
            const char16_t c = g[k].unicode();
            ascii = c < 128;
            minusculas[size_t(k)] = c >= 'A' && c <= 'Z' ? char16_t(c + 32) : c;
        }
        const QString otra = ascii ? QString() : g.toLower();
        const QStringView clave = ascii ? QStringView(minusculas.data(), g.size()) : QStringView(otra);
        for (const TRejilla& r : FRejillas)
            if (r.Clave == clave) return &r;
        return nullptr;
    }
    // The spelling of a work control's name, for any letter case.
    static QString Nombre(const QString& n) {
        static const std::array<QLatin1String, 8> kNombres{
            QLatin1String("gridImp"), QLatin1String("gridImp2"), QLatin1String("gridImp3"), QLatin1String("curriculum"),
            QLatin1String("tot1"),    QLatin1String("tot2"),     QLatin1String("tot3"),     QLatin1String("tot4")};
        // The names differ in any letter case, so a name spelled as the control is that control.
        for (const QLatin1String l : kNombres)
            if (n == l) return n;
        for (const QLatin1String l : kNombres)
            // Names of another length never match: the comparison goes character by character.
            if (l.size() == n.size() && n.compare(l, Qt::CaseInsensitive) == 0) return l;
        return n;
    }
    const ILecturaFormulario& B;
    std::vector<TRejilla> FRejillas;  // the three work grids, and any other written to
    QMap<QString, QString> FTextos;
    bool FEscrito = false;
};
