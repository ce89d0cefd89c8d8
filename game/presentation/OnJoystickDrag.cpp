/*
 * Reads the joystick's resting sizes and ring colour once in Awake, then switches the look from
 * its move start and move end events. OnMoveEnd restores from those saved values, so they are read
 * before the handlers are attached. Without a joystick on the same object nothing is read or
 * attached.
 */
#include "game/presentation/OnJoystickDrag.h"

#include "engine/core/TypeRegistry.h"

namespace {
const auto registration = eng::Register<OnJoystickDrag>("OnJoystickDrag")
                              .Field("BackGroundSizeOnDrag", &OnJoystickDrag::BackGroundSizeOnDrag)
                              .Field("ThumbSizeOnDrag", &OnJoystickDrag::ThumbSizeOnDrag)
                              .Field("colorOnDrag", &OnJoystickDrag::colorOnDrag)
                              .Field("thumbOnDrag", &OnJoystickDrag::thumbOnDrag)
                              .Field("thumbOnDragEnd", &OnJoystickDrag::thumbOnDragEnd)
                              .Op("OnMoveStart", &OnJoystickDrag::OnMoveStart)
                              .Op("OnMoveEnd", &OnJoystickDrag::OnMoveEnd);
} // namespace

void OnJoystickDrag::Awake() {
    myJoystick = GetComponent<eng::Joystick>();
    eng::Joystick* stick = myJoystick.get();
    if (!stick) return;
    // The ring and the thumb are the joystick's own pictures.
    backGround = stick->background;
    thumb = stick->thumb;
    if (eng::Image* bg = backGround.get()) {
        // One side stands for both: the ring keeps its width and the thumb its height, and
        // OnMoveEnd sets squares from them. A ring of 100 by 80 would come back as 100 by 100, so
        // both pictures need to be square.
        if (auto* rt = bg->rectTransform()) orignalBackGroundSize = rt->Size().x;
        orignalColor = bg->color;
    }
    if (eng::Image* t = thumb.get())
        if (auto* rt = t->rectTransform()) orignalThumbSize = rt->Size().y;
    stick->onMoveStart.Add(this, &OnJoystickDrag::OnMoveStart);
    stick->onMoveEnd.Add(this, &OnJoystickDrag::OnMoveEnd);
}

void OnJoystickDrag::OnDestroy() {
    // Detached here so that the joystick does not call a component that is gone.
    if (eng::Joystick* stick = myJoystick.get()) {
        stick->onMoveStart.Remove(this, &OnJoystickDrag::OnMoveStart);
        stick->onMoveEnd.Remove(this, &OnJoystickDrag::OnMoveEnd);
    }
}

void OnJoystickDrag::OnMoveStart() {
    if (eng::Image* t = thumb.get()) {
        t->sprite = thumbOnDrag;
        if (auto* rt = t->rectTransform()) rt->SetSize({ThumbSizeOnDrag, ThumbSizeOnDrag});
    }
    if (eng::Image* bg = backGround.get()) {
        if (auto* rt = bg->rectTransform()) rt->SetSize({BackGroundSizeOnDrag, BackGroundSizeOnDrag});
        bg->color = colorOnDrag;
    }
}

void OnJoystickDrag::OnMoveEnd() {
    if (eng::Image* t = thumb.get()) {
        // The resting picture is not saved in Awake but comes from thumbOnDragEnd, which must
        // therefore be set to the thumb's normal look.
        t->sprite = thumbOnDragEnd;
        if (auto* rt = t->rectTransform()) rt->SetSize({orignalThumbSize, orignalThumbSize});
    }
    if (eng::Image* bg = backGround.get()) {
        if (auto* rt = bg->rectTransform()) rt->SetSize({orignalBackGroundSize, orignalBackGroundSize});
        bg->color = orignalColor;
    }
}
