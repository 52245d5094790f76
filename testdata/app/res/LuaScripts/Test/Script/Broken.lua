function Awake(
