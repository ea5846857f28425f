#pragma once

#include "platform/ui/UiEvent.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/ClickListeners.h"

#include <utility>
#include <vector>

namespace sp {

class Button;
class Text;

// Asks "Do you like the game?". Yes leads to the platform's rating dialog; where the platform has
// none, the window thanks the player instead and the other button closes it.
class RatingWindow : public BaseWindowWrapper<RatingWindow> {
public:
    static constexpr const char* TITLE = "Do you like the game?";
    static constexpr const char* YES = "Yes";
    static constexpr const char* NO = "No";
    static constexpr const char* THANKS = "Thank you for playing!";
    static constexpr const char* OK = "OK";
    static constexpr const char* CLICK_SOUND = "Click";

    // Opens the window for the rating prompt; false when it could not be opened.
    static bool OpenPrompt();

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

    void OnBtnYes();
    void OnBtnClose();

private:

    Text* txtTitle = nullptr;
    Button* btnYes = nullptr;
    Button* btnClose = nullptr;
    Text* txtYes = nullptr;
    Text* txtNo = nullptr;

    ClickListeners listeners;
};

}  // namespace sp
