// Page converter: every page file of the command document to a PDF beside it.
public final class Brelmo {
    public static void main(String[] args) {
        zeriva.conversor.Lanzador.ejecutar("brelmo", args);
    }
}
