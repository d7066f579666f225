// The board: every orb in play, the slot queries and changes, and the board operations of the
// other layers, so one header holds the class. Where each part is defined:
//   board.cpp              creation (with newOrbsHighlightTime), queries, changes
//   board_generation.cpp   the first board of a game
//   board_matches.cpp      currentMatches
//   board_bombs.cpp        bombsInMatches, orbsInRangeOfBomb
//   board_save.cpp         save, loadSavedBoard
//   presentation/board_nodes.cpp     setupCachedActions and the three effect nodes
//   presentation/board_effects*.cpp  the board's effects
//   play/board_reactions.cpp         stateChangedTo, update (the state reactions)
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/color.h"
#include "engine/engine_context.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "model/board_game.h"
#include "model/game_state.h"
#include "model/levels.h"
#include "model/orb.h"
#include "model/orb_types.h"
#include "model/slot_geometry.h"

class TSAction;
class TSLabelNode;
class TSSpriteNode;

/// A firing bomb: the bomb orb and the match it fires from (empty for a chained bomb).
struct TSBombEntry {
  TSOrbRef orb;
  TSMatch match;
};

/// The actions every board shares; rebuilt by each new board.
struct TSBoardCachedActions {
  std::shared_ptr<TSAction> highlightIn;   ///< row bar appearing
  std::shared_ptr<TSAction> highlightOut;  ///< row bar disappearing
  std::shared_ptr<TSAction> columnBlast;   ///< column sprite of plus and vertical bombs
  std::shared_ptr<TSAction> rowBlast;      ///< row sprite of plus and horizontal bombs
  std::shared_ptr<TSAction> rectBlast;     ///< rect bomb sprite
  std::shared_ptr<TSAction> colorBlast;    ///< remove-colour bomb sprite
};

/// The board of one game: a node of the scene whose children are its orbs.
class TSGameBoard : public TSNode, public TSContextual {
 public:
  /// A new board for the game: links the game, builds the cached actions, sizes the rows from
  /// the scene's height, sets up the physics boundary, arms the idle highlight and makes the
  /// effect nodes.
  static std::shared_ptr<TSGameBoard> boardWithGame(TSContextRef context,
                                                    std::weak_ptr<TSBoardGame> game);
  ~TSGameBoard() override;

  /// 320 on phones, 768 on tablets.
  static float boardWidth(TSDeviceClass device);

  // Fields.
  /// The game that owns the board (a weak link).
  std::weak_ptr<TSBoardGame> game() const { return game_; }
  /// Visible rows: floor(scene height / slot edge).
  uint32_t rowsNumber() const { return rowsNumber_; }
  /// Every orb on the board, in order of insertion.
  const std::vector<TSOrbRef>& orbs() const { return mutableOrbs_; }
  /// Seconds left to the next idle highlight.
  double orbsHighlightTimer() const { return orbsHighlightTimer_; }
  void setOrbsHighlightTimer(double seconds) { orbsHighlightTimer_ = seconds; }
  /// The overflow glow, the extra-score banner and its label.
  const std::shared_ptr<TSSpriteNode>& topGradientNode() const { return topGradientNode_; }
  const std::shared_ptr<TSSpriteNode>& extraScoreBkg() const { return extraScoreBkg_; }
  const std::shared_ptr<TSLabelNode>& extraScoreLabel() const { return extraScoreLabel_; }

  // Queries (first in list order for one orb, list order kept for lists).
  /// The first orb whose slot is the given one.
  TSOrbRef getOrbAt(SlotPosition slot) const;
  /// Orbs of a row, in list order.
  std::vector<TSOrbRef> getRowNum(uint32_t row) const;
  /// Orbs of a column, in list order.
  std::vector<TSOrbRef> getColumnNum(uint32_t column) const;
  /// Orbs of a column at or above a row, in list order.
  std::vector<TSOrbRef> getColumnNum(uint32_t column, uint32_t fromRow) const;
  /// The first orb of the list in the given column.
  TSOrbRef orbInRow(const std::vector<TSOrbRef>& row, uint32_t column) const;
  /// The highest row from rowsNumber down to 1 that holds an orb; 0 when none does.
  uint32_t maxCurrentRow() const;
  /// The highest slot row in a column; 0 for an empty column.
  uint32_t maxRowInColumnNum(uint32_t column) const;
  /// The highest row reached by the orbs' current positions; 0 without orbs.
  uint32_t highestRowReachedByOrbs() const;
  /// Number of orbs of a type, of a colour.
  uint32_t orbsNumOfType(int32_t type) const;
  uint32_t orbsNumOfColor(int32_t color) const;
  /// Number of bombs on the board.
  uint32_t bombsNum() const;
  /// Every orb calm and none being removed; true for an empty board.
  bool orbsCalm() const;
  /// Orbs whose justSpawned flag is set, in list order.
  std::vector<TSOrbRef> recentlySpawnedOrbs() const;
  /// Some orb stands above y = 0.
  bool areOrbsOnBoard() const;
  /// No orb's position lies in a row above rowsNumber.
  bool allOrbsUnderSpawnArea() const;
  /// No orb's top edge reaches the height h.
  bool allOrbsUnderHeight(float h) const;
  /// Orbs / (columns x rowsNumber).
  float boardFill() const;
  /// The board as text, top row first, a colour letter or a blank per slot.
  std::string print() const;

  // Changes.
  /// Places a new orb in the first free slot of its column at or above the given row.
  void spawnOrb(const TSOrbRef& orb, SlotPosition slot);
  /// Sets the orb's slot and adds it, unless the slot is taken (then only the slot is set).
  void setOrb(const TSOrbRef& orb, SlotPosition slot);
  /// Removes the orb of the slot, telling the statistics its colour; nothing for an empty slot.
  void removeOrbAt(SlotPosition slot);
  /// Recomputes every orb's slot from its position.
  void updateOrbsSlotPositions();
  /// Removes the physics boundary.
  void removeBoundaries();
  /// The board text: the tokens of the orbs not being removed, joined by ';'.
  std::string save() const;
  /// Adds the orbs of a board text; malformed tokens and taken slots are skipped.
  void loadSavedBoard(std::string_view text);

  // Generation, matches, bombs.
  /// Fills an empty board with a first, match-free board lifted above the scene.
  void generateNewForLevel(const LevelSpec& level);
  /// Every group of three or more edge-connected orbs of one colour, by leftmost x.
  std::vector<TSMatch> currentMatches();
  /// The bombs that fire for the matches: direct bombs, then bombs chained one step deep.
  std::vector<TSBombEntry> bombsInMatches(const std::vector<TSMatch>& matches);
  /// Orbs a bomb destroys: its area, then the match's other orbs, with repeats.
  std::vector<TSOrbRef> orbsInRangeOfBomb(int32_t bombType, const TSMatch& match,
                                          SlotPosition slot);

  // State reactions.
  /// Chameleon change at the end of a turn, then the change is forwarded to every orb.
  void stateChangedTo(TSGameState newState, TSGameState oldState);
  /// Per-frame update: orbs' update, idle highlight, danger warning.
  void update(double dt, TSGameState state, bool movingOrbs);
  /// Interval to the next idle highlight: 2 to 8 s.
  double newOrbsHighlightTime() const;

  // Effects.
  /// Builds the actions the board's effects share.
  void setupCachedActions();
  /// The actions its effects share.
  const TSBoardCachedActions& cachedActions() const { return cachedActions_; }
  /// Blinks the top edge red: the stack nears the top.
  void runWarnEffect();
  /// Fades the top glow in and out, unless a blink is already running.
  void blinkTopGradientWithColor(TSColor color, float maxAlpha, double duration);
  /// A floating score number at an orb, or at a point.
  void showScore(uint32_t score, const TSOrbNode& orb);
  void showScore(uint32_t score, TSPoint position, TSColor fontColor, float size);
  /// Shows a text on the banner for a while (nothing without text).
  void showExtraText(const std::optional<std::string>& text);
  /// Shows "+score" on the banner.
  void showExtraScore(uint32_t score);
  /// The translucent bar under a held row: made, shown, hidden; and the row's orbs flashed.
  std::shared_ptr<TSSpriteNode> createHighlightSpriteAtRowNum(uint32_t row);
  void showHighlightAtRowNum(uint32_t row);
  void hideHighlightAtRowNum(uint32_t row);
  void highlightOrbsAtRow(uint32_t row);
  /// The bar of the row the keys have chosen: the held row's bar, moved when it already shows.
  void showFocusAtRowNum(uint32_t row);
  /// Fades the keys' bar out.
  void hideFocus();
  /// Blast sprites of the bombs.
  std::shared_ptr<TSSpriteNode> createLineBombSpriteAtRowNum(uint32_t row, uint32_t height);
  std::shared_ptr<TSSpriteNode> createColumnBombSpriteAtColumnNum(uint32_t column, uint32_t width);
  std::shared_ptr<TSSpriteNode> createColorBombWithColor(int32_t color);
  /// Shows a bomb's blast and plays its sound; nothing for TSBombTypeNone.
  void runBomb(int32_t bombType, const TSMatch& match, SlotPosition slot);
  /// Fades the orbs out row by row, bottom first, and back in, top first.
  void pauseBoard();
  void resumeBoard();

  /// Scene size from the game link; (0, 0) once the game is gone.
  TSSize sceneSize() const;

 protected:
  /// The first steps of creation; boardWithGame does the rest once the board is shared.
  TSGameBoard(TSContextRef context, std::weak_ptr<TSBoardGame> game);

 private:
  void makeBoundary();
  void makeEffectNodes();

  TSBoardCachedActions cachedActions_;
  std::weak_ptr<TSBoardGame> game_;
  uint32_t rowsNumber_ = 0;
  std::vector<TSOrbRef> mutableOrbs_;
  double orbsHighlightTimer_ = 0;
  std::shared_ptr<TSSpriteNode> topGradientNode_;
  std::shared_ptr<TSSpriteNode> extraScoreBkg_;
  std::shared_ptr<TSLabelNode> extraScoreLabel_;
};
