#pragma once

namespace sp {

class Image;
class Node;
class SignInfo;
class Text;

// One day tile of the sign-in calendar: the day's reward and whether it has been taken.
class SignItemView {
public:
    explicit SignItemView(Node* tile);

    // Shows the day's reward amount and icon, and the "signed" mark once the day is taken.
    void Refresh(const SignInfo& signInfo);

    Node* goView = nullptr;
    Node* imgGet = nullptr;
    Text* txtReward = nullptr;
    Node* goDiamond = nullptr;
    // Where the reward's flight to the top bar starts.
    Node* TranDiamond = nullptr;

private:
    Image* imgReward = nullptr;
};

}  // namespace sp
