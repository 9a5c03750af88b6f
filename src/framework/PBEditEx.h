#pragma once
// TPBEdit: the single-line edit of the forms (text left, right or centred: QLineEdit's alignment).
// TPBEditEx: the field control of the forms, with its validation metadata and focus colouring.
//
// A field's maximum length limits typing and pasting only (SetLongitudMaxima); text set by the
// program is never cut, since amounts reformatted on leaving a field grow longer than typed.
#include "framework/FocoCampo.h"

#include <QAbstractButton>
#include <QColor>
#include <QLineEdit>
#include <QPointer>

class TPBEdit : public QLineEdit, public TPropiedadesControl {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)
public:
    explicit TPBEdit(QWidget* parent = nullptr);
    // Longest text the user can type or paste; 0 = no limit. Text set by the program is not cut.
    int LongitudMaxima() const { return FLongitudMaxima; }
    void SetLongitudMaxima(int longitud) { FLongitudMaxima = longitud; }
    // Whether a user's edit giving a text of that length is allowed.
    bool AdmiteEdicion(qsizetype longitud) const;

protected:
    // A field control with its own background from the start (painted once).
    TPBEdit(QWidget* parent, const QColor& fondo);
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void PintarColor(const QColor& color) override;

private:
    int FLongitudMaxima = 0;
    int FLongitudAnterior = 0;  // length of the text before the edit being checked
    int FEditando = 0;          // inside an edit of the user's
};

enum TTipoCaracter { tcNormal, tcMayusculas, tcMinusculas };

class TPBEditEx : public TPBEdit, public TDatosCampo, public TColorFoco {
    Q_OBJECT
    Q_PROPERTY(bool Obligado READ Obligado WRITE SetObligado)
    Q_PROPERTY(QString NombreCampo READ NombreCampo WRITE SetNombreCampo)
    Q_PROPERTY(QString Apartado READ Apartado WRITE SetApartado)
    Q_PROPERTY(int CodOrden READ CodOrden WRITE SetCodOrden)
    Q_PROPERTY(QColor ColorEdit READ ColorEdit WRITE SetColorEdit)
    Q_PROPERTY(bool ColorActivo READ ColorActivo WRITE SetColorActivo)
    Q_PROPERTY(QColor TextDisabled READ TextDisabled WRITE SetTextDisabled)
public:
    // A field as created: Courier New 8, the font a form's own definition usually replaces.
    explicit TPBEditEx(QWidget* parent = nullptr);
    // A field of a form definition, in that definition's font from the start (one font change less).
    TPBEditEx(QWidget* parent, const QFont& fuente);
    // The same with its own background from the start (a field that shows white at once).
    TPBEditEx(QWidget* parent, const QFont& fuente, const QColor& fondo);
    // The font the forms give their fields (Arial 8), shared by every field.
    static const QFont& FuenteFormulario();

    // The button that takes the focus instead of the field when it is reported empty.
    QAbstractButton* CompoFoco() const { return FCompoFoco; }
    void SetCompoFoco(QAbstractButton* b) { FCompoFoco = b; }
    TTipoCaracter Caracteres() const { return FCaracteres; }
    void SetCaracteres(TTipoCaracter v) { FCaracteres = v; }
    QColor TextDisabled() const { return FTextDisabled; }
    void SetTextDisabled(const QColor& c);
    // An amount field: its text reads as an amount (LeerImporte), which the whole-application
    // check tests for every such field.
    bool Importe() const { return FImporte; }
    void SetImporte(bool v) { FImporte = v; }

signals:
    void OnEnter();
    void OnExit();
    // Every text change, typed or set by the program (after the forced case is applied).
    void OnChange();
    // A text change that did not happen inside the field's own enter or exit handling.
    void OnCambioDatos();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void alCambiarTexto();

    QPointer<QAbstractButton> FCompoFoco;
    TTipoCaracter FCaracteres = tcNormal;
    bool FImporte = false;
    QColor FTextDisabled = QColor(0, 0, 0);

    bool FDentroEntradaSalida = false;  // inside the field's own enter or exit handling
    bool FAjustandoCaso = false;
};
