package quenta.conversores.paginacionpdf;

// Merge: the page PDFs of the work folder, in page order, into one PDF.
public final class Molvetra {
    public static void main(String[] args) {
        zeriva.conversor.Lanzador.ejecutar("molvetra", args);
    }
}
