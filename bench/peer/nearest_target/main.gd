extends Spatial
# Each missile, every physics step, collects the objects of its target group and keeps the
# nearest inside its distance band (squared distances, the first found wins a tie, the earlier
# choice is kept when none qualifies), as the game's missiles do. Targets and missiles are
# spread over the same box as in the game's benchmark. Prints one line:
#   peer nearest_target ns_per_pair <figure> pairs <count>

const MISSILES = 2000
const TARGETS = 2000
const HALF_WIDTH = 200.0
const HEIGHT = 30.0
const MIN_DISTANCE = 0.0
const MAX_DISTANCE = 100.0
const WARM_STEPS = 2
const MEASURED_STEPS = 10

var missiles = []
var nearest = []
var steps = 0
var measured_usec = 0


func _spot(rng):
	return Vector3(rng.randf_range(-HALF_WIDTH, HALF_WIDTH), rng.randf_range(0.0, HEIGHT), rng.randf_range(-HALF_WIDTH, HALF_WIDTH))


func _ready():
	var rng = RandomNumberGenerator.new()
	rng.seed = 7
	for i in TARGETS:
		var target = Spatial.new()
		target.translation = _spot(rng)
		target.add_to_group("Enemy")
		add_child(target)
	for i in MISSILES:
		var missile = Spatial.new()
		missile.translation = _spot(rng)
		add_child(missile)
		missiles.append(missile)
		nearest.append(null)


func _target_nearest(i, min_distance, max_distance):
	var from = missiles[i].translation
	var best = INF
	var min2 = min_distance * min_distance
	var max2 = max_distance * max_distance
	for target in get_tree().get_nodes_in_group("Enemy"):
		var d2 = from.distance_squared_to(target.translation)
		if d2 >= min2 and d2 <= max2 and d2 < best:
			best = d2
			nearest[i] = target


func _physics_process(_delta):
	var start = OS.get_ticks_usec()
	for i in MISSILES:
		_target_nearest(i, MIN_DISTANCE, MAX_DISTANCE)
	var spent = OS.get_ticks_usec() - start
	steps += 1
	if steps > WARM_STEPS:
		measured_usec += spent
	if steps == WARM_STEPS + MEASURED_STEPS:
		var pairs = MISSILES * TARGETS * MEASURED_STEPS
		print("peer nearest_target ns_per_pair %f pairs %d" % [measured_usec * 1000.0 / pairs, pairs])
		get_tree().quit()
