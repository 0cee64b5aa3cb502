// Fills the table, then asks for one more image once the page has loaded: the benchmark
// takes the arrival of that last request as the end of the page load. The query string
// tells the tabs of one run apart.
(function () {
  var body = document.querySelector('#rows tbody');
  var names = ['赤', '青', '緑', '黄', '紫', '白', '黒', '灰'];
  for (var i = 1; i <= 200; i++) {
    var row = body.insertRow();
    row.insertCell().textContent = String(i);
    row.insertCell().textContent = names[i % names.length] + '色の項目';
    row.insertCell().textContent = (i * 37 % 101).toString();
  }
  window.addEventListener('load', function () {
    var late = new Image(16, 16);
    late.alt = '完了';
    late.src = 'late.png' + location.search;
    document.getElementById('status').textContent = '読み込み完了';
    document.getElementById('status').appendChild(late);
  });
})();
