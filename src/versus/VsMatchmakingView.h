#pragma once
// What matchmaking shows on the lobby's screen: the cancel button, the loading panel and the
// lobby music. The versus lobby implements it on a component of its object tagged "GameManager";
// without one, matchmaking runs unseen.
namespace ew {

class VsMatchmakingView {
public:
    virtual ~VsMatchmakingView() = default;
    virtual void ShowCancelButton(bool shown) = 0;
    virtual void ShowLoading(bool shown) = 0;
    // (Re)starts the lobby music.
    virtual void PlayLobbyBGM() = 0;
};

}  // namespace ew
