#include "framework/UCampos.h"

#include "framework/CheckBoxEx.h"
#include "framework/ComboBoxEx.h"
#include "framework/GrupoEx.h"
#include "framework/MemoEx.h"
#include "framework/PBEditEx.h"
#include "platform/TStringAlignGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// With ObligadoSi set, a field counts only while that other control has text.
bool falta(bool vacio, const TDatosCampo& d) {
    if (QWidget* si = d.ObligadoSi()) return vacio && !TextoDeControl(si).isEmpty();
    return vacio;
}

template <class W>
class TCampoDe : public TCampo {
public:
    using TCampo::TCampo;

protected:
    W* w() const { return static_cast<W*>(FControl.data()); }
};

class TCampoEdit : public TCampoDe<QLineEdit> {
public:
    using TCampoDe::TCampoDe;
    QString Valor() const override { return w()->text(); }
    bool SetValor(const QString& v) override {
        w()->setText(v);
        return true;
    }
    bool Vacio() const override { return w()->text().isEmpty(); }
};

class TCampoEditEx : public TCampoEdit {
public:
    using TCampoEdit::TCampoEdit;
    const TDatosCampo* Datos() const override { return e(); }
    // Checked when it is enabled, white (filled by a picker, copied or computed) or declared so.
    void ComprobarObligado(const TContextoObligados& c) const override {
        TPBEditEx* x = e();
        if (!x->Obligado()) return;
        const bool mirar = x->isEnabled() || x->Color() == QColor(Qt::white) ||
                           (c.ComprobarSiempre && c.ComprobarSiempre(x));
        if (mirar && falta(Vacio(), *x) && c.Anyadir)
            c.Anyadir(x->NombreCampo(), x->CompoFoco() ? static_cast<QWidget*>(x->CompoFoco()) : x);
    }

private:
    TPBEditEx* e() const { return static_cast<TPBEditEx*>(FControl.data()); }
};

class TCampoMemo : public TCampoDe<QPlainTextEdit> {
public:
    using TCampoDe::TCampoDe;
    QString Valor() const override { return SaltosCRLF(w()->toPlainText()); }
    bool SetValor(const QString& v) override {
        w()->setPlainText(SaltosLF(v));
        return true;
    }
    bool Vacio() const override { return w()->document()->isEmpty(); }
};

class TCampoMemoEx : public TCampoMemo {
public:
    using TCampoMemo::TCampoMemo;
    const TDatosCampo* Datos() const override { return m(); }
    // Checked whatever its enabled state.
    void ComprobarObligado(const TContextoObligados& c) const override {
        TMemoEx* x = m();
        if (x->Obligado() && falta(Vacio(), *x) && c.Anyadir) c.Anyadir(x->NombreCampo(), x);
    }

private:
    TMemoEx* m() const { return static_cast<TMemoEx*>(FControl.data()); }
};

class TCampoCasilla : public TCampoDe<QCheckBox> {
public:
    using TCampoDe::TCampoDe;
    QString Valor() const override { return w()->isChecked() ? QStringLiteral("S") : QStringLiteral("N"); }
    bool SetValor(const QString& v) override {
        w()->setChecked(v == QLatin1String("S"));
        return true;
    }
    bool Vacio() const override { return !w()->isChecked(); }
};

class TCampoCasillaEx : public TCampoCasilla {
public:
    using TCampoCasilla::TCampoCasilla;
    // A group answers for its boxes once, through its first member: none checked is a finding.
    void ComprobarObligado(const TContextoObligados& c) const override {
        auto* b = static_cast<TCheckBoxEx*>(FControl.data());
        TGrupoEx* g = b->Grupo();
        if (!g || !g->Obligado()) return;
        const QList<TCheckBoxEx*> miembros = g->Miembros();
        if (miembros.isEmpty() || miembros.first() != b) return;
        for (TCheckBoxEx* x : miembros)
            if (x && x->isChecked()) return;
        if (c.Anyadir) c.Anyadir(g->Nombre(), b);
    }
};

class TCampoLista : public TCampoDe<QComboBox> {
public:
    using TCampoDe::TCampoDe;
    QString Valor() const override { return QString::number(w()->currentIndex()); }
    bool SetValor(const QString& v) override {
        bool ok = false;
        const int i = v.trimmed().toInt(&ok);
        w()->setCurrentIndex(ok ? i : -1);
        return ok;
    }
    bool Vacio() const override { return w()->currentText().isEmpty(); }
};

class TCampoListaEx : public TCampoLista {
public:
    using TCampoLista::TCampoLista;
    const TDatosCampo* Datos() const override { return l(); }
    void ComprobarObligado(const TContextoObligados& c) const override {
        TComboBoxExt* x = l();
        if (x->Obligado() && falta(Vacio(), *x) && c.Anyadir) c.Anyadir(x->NombreCampo(), x);
    }

private:
    TComboBoxExt* l() const { return static_cast<TComboBoxExt*>(FControl.data()); }
};

class TCampoGrid : public TCampoRejilla {
public:
    using TCampoRejilla::TCampoRejilla;
    // The empty table: its title row and one empty data row.
    bool Vacio() const override {
        if (g()->RowCount() != 2) return false;
        for (int c = 0; c < g()->ColCount(); ++c)
            if (!g()->Cells(c, 1).isEmpty()) return false;
        return true;
    }
    int NumeroFilas() const override { return g()->RowCount(); }
    QStringList Fila(int i) const override { return g()->Rows(i + 1); }
    void EmpezarCarga(int filas) override {
        const int minimo = g()->FixedRows() + 1;
        g()->SetRowCount(std::max(filas, minimo));
        // Rows the stored table does not fill start empty.
        for (int f = filas + 1; f < minimo; ++f)
            for (int c = 0; c <= g()->ColCount(); ++c) g()->SetCells(c, f, QString());
    }
    void CargarFila(int i, const QStringList& celdas) override {
        const int n = std::min<int>(int(celdas.size()), g()->ColCount() + 1);
        for (int c = 0; c < n; ++c) g()->SetCells(c, i + 1, celdas[c]);
    }

private:
    TStringAlignGrid* g() const { return static_cast<TStringAlignGrid*>(FControl.data()); }
};

struct TRegistroClases {
    QHash<const QMetaObject*, TFabricaCampo> Fabricas;
    // Per concrete class, the factory found for it (or none), so a look-up walks the bases once.
    QHash<const QMetaObject*, const TFabricaCampo*> Resueltas;
};

template <class T>
TFabricaCampo fabrica() {
    return [](QWidget* w) -> std::unique_ptr<TCampo> { return std::make_unique<T>(w); };
}

TRegistroClases& registro() {
    static TRegistroClases r = [] {
        TRegistroClases x;
        x.Fabricas.insert(&QLineEdit::staticMetaObject, fabrica<TCampoEdit>());
        x.Fabricas.insert(&TPBEditEx::staticMetaObject, fabrica<TCampoEditEx>());
        x.Fabricas.insert(&QPlainTextEdit::staticMetaObject, fabrica<TCampoMemo>());
        x.Fabricas.insert(&TMemoEx::staticMetaObject, fabrica<TCampoMemoEx>());
        x.Fabricas.insert(&QCheckBox::staticMetaObject, fabrica<TCampoCasilla>());
        x.Fabricas.insert(&TCheckBoxEx::staticMetaObject, fabrica<TCampoCasillaEx>());
        x.Fabricas.insert(&QComboBox::staticMetaObject, fabrica<TCampoLista>());
        x.Fabricas.insert(&TComboBoxExt::staticMetaObject, fabrica<TCampoListaEx>());
        x.Fabricas.insert(&TStringAlignGrid::staticMetaObject, fabrica<TCampoGrid>());
        return x;
    }();
    return r;
}

}  // namespace

void RegistrarClaseCampo(const QMetaObject* clase, TFabricaCampo f) {
    TRegistroClases& r = registro();
    r.Fabricas.insert(clase, std::move(f));
    r.Resueltas.clear();  // pointers into Fabricas may have moved
}

std::unique_ptr<TCampo> CrearCampo(QObject* componente) {
    if (!componente || !componente->isWidgetType()) return nullptr;
    TRegistroClases& r = registro();
    const QMetaObject* clase = componente->metaObject();
    auto it = r.Resueltas.constFind(clase);
    if (it == r.Resueltas.constEnd()) {
        const TFabricaCampo* f = nullptr;
        for (const QMetaObject* m = clase; m && !f; m = m->superClass()) {
            const auto j = r.Fabricas.constFind(m);
            if (j != r.Fabricas.constEnd()) f = &*j;
        }
        it = r.Resueltas.insert(clase, f);
    }
    if (!*it) return nullptr;
    return (**it)(static_cast<QWidget*>(componente));
}
