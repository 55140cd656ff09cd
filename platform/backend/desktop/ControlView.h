#pragma once
// What the desktop dialog knows of each control's widget: the model control
// it shows and how to bring the widget up to date with it.

class Control;
class Fl_Widget;

class ControlView {
public:
    virtual ~ControlView() = default;
    ControlView(const ControlView&) = delete;
    ControlView& operator=(const ControlView&) = delete;

    Control& control() const { return m_control; }
    virtual Fl_Widget& widget() = 0;

    // Copies text, enabled flag, check state and (edits) the selection from
    // the model into the widget, touching only what differs.
    virtual void showModel() = 0;

protected:
    explicit ControlView(Control& control) : m_control(control) {}
    // Activates or deactivates the widget to match the model.
    static void showEnabled(Fl_Widget& widget, bool enabled);

    Control& m_control;
};
