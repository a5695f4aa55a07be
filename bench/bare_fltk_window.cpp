// The toolkit's own floor for the start-up benchmark: a plain FLTK window of Valmora's
// size (320 x 297 dialog units at 1.5 x 1.625 pixels each) with one button and one
// input, and nothing of ours.
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>

int main(int argc, char** argv) {
    Fl_Window window(480, 483, "Bare FLTK");
    Fl_Button button(393, 450, 75, 23, "EXIT");
    Fl_Input input(210, 253, 246, 119);
    window.end();
    window.show(argc, argv);
    return Fl::run();
}
